#include "richedit/rtf_reader.h"

#include "richedit/format_properties.h"
#include "richedit/rtf_codepages.h"
#include "richedit/rtf_list_items.h"
#include "richedit/rtf_lists.h"
#include "richedit/rtf_tokenizer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <map>
#include <optional>
#include <vector>

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr int kMaxNesting = 4096; // deeper groups share the state of the deepest

enum class Dest {
    Body, // text of the document
    Skip, // a destination whose text is not shown
    FontTable,
    ColorTable,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    LevelText,
    Pn, // the old (WordPad) paragraph numbering
};

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false; // \v
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int color = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int firstTwips = 0, leftTwips = 0, rightTwips = 0; // RTF: \fi relative to \li
    QList<int> tabsTwips;
    int pn = -1;     // from {\*\pn}: the number format (rtf::kNfc…), -1 for none
    int pnStart = 1; // \pnstart
    int ls = 0;      // from \lsN
    int ilvl = 0;
};

struct Group {
    Dest dest = Dest::Body;
    CharState chr;
    ParaState para;
    int uc = 1;
    int paragraphsBefore = 0; // paragraphs ended before the group began
};

// A row of a table: the right edges of its cells (\cellxN) and where the row starts.
struct TableRow {
    QList<int> cellRightsTwips;
    int leftTwips = 0; // \trleft
};

struct Font {
    QString name;
    int charset = 1;
    QByteArray nameBytes;
};

class RtfReader {
public:
    RtfReader(QTextDocument& doc, QByteArrayView input)
        : doc_(doc), tokens_(input), cursor_(&doc), lists_(doc) {}
    void Run();

private:
    Group& Top() { return stack_.back(); }
    void PushGroup();
    void PopGroup();
    void OnWord(const RtfToken& t);
    void OnSymbol(char symbol);
    void OnBytes(QByteArrayView bytes);
    void OnUnicode(int code);
    void OnDestinationWord(const QByteArrayView word);
    bool OnListWord(QByteArrayView w, int p);
    bool OnTableWord(QByteArrayView w, int p);
    void OnTableText(QByteArrayView bytes);
    void OnLevelText(QByteArrayView bytes);
    void Finish(bool undo);

    // Text of the body.
    void FlushBytes();
    void AppendText(const QString& text);
    void FlushRun();
    void EndParagraph(bool last = false);
    void EndRow();
    QTextCharFormat CharFormat(const CharState& s) const;
    QTextBlockFormat BlockFormat(const ParaState& p, bool listItem) const;
    int CodePageOfFont(int font) const;

    QTextDocument& doc_;
    RtfTokenizer tokens_;
    QTextCursor cursor_;
    std::vector<Group> stack_;
    int overflowDepth_ = 0;
    bool starPending_ = false;
    bool destinationExpected_ = false; // right after a group's opening brace
    int fallbackToSkip_ = 0;

    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int currentFont_ = -1; // the font table's entry being read
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;

    RtfListItems lists_;
    QString levelText_; // of the \leveltext being read

    TableRow row_;
    int pendingCellTabs_ = 0; // cells ended before the text of the next one
    int footnotes_ = 0;

    rtf::ByteDecoder decoder_;
    QByteArray pendingBytes_;
    QString run_;
    CharState runState_;
    QTextCharFormat runFormat_;   // as it was when the run began
    QTextCharFormat firstFormat_; // of the paragraph's first text: its list marker shows in it
    bool paragraphHasContent_ = false;
    int paragraphsEnded_ = 0;
    std::optional<QList<int>> rowTabsTwips_; // the tab stops of a paragraph that ends a row
};

void RtfReader::PushGroup() {
    FlushBytes();
    fallbackToSkip_ = 0;
    if (stack_.size() >= size_t(kMaxNesting)) {
        ++overflowDepth_;
        return;
    }
    Group g = stack_.empty() ? Group{} : Top();
    g.paragraphsBefore = paragraphsEnded_;
    stack_.push_back(g);
    destinationExpected_ = true;
}

void RtfReader::PopGroup() {
    FlushBytes();
    fallbackToSkip_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.size() <= 1) return; // an extra closing brace: the document goes on
    const Group closing = Top();
    stack_.pop_back();
    switch (closing.dest) {
    case Dest::List:
        if (Top().dest == Dest::ListTable) lists_.Table().EndList();
        break;
    case Dest::ListOverride:
        if (Top().dest == Dest::ListOverrideTable) lists_.Table().EndOverride();
        break;
    case Dest::LevelText:
        if (Top().dest == Dest::ListLevel)
            lists_.Table().SetLevelText(rtf::LevelTextOfGroup(levelText_));
        break;
    case Dest::Pn:
        if (Top().dest == Dest::Body) {
            Top().para.pn = closing.para.pn;
            Top().para.pnStart = closing.para.pnStart;
        }
        break;
    default: break;
    }
    // Paragraph properties set inside a group hold for the paragraph it was in when that one
    // ends after the group ("{\qc Title}\par"). A paragraph that ended inside took them with
    // it: after "{\pard\qc Title\par}" the next one is as it was before the group.
    if (closing.dest == Dest::Body && Top().dest == Dest::Body &&
        paragraphsEnded_ == closing.paragraphsBefore)
        Top().para = closing.para;
}

int RtfReader::CodePageOfFont(int font) const {
    const auto it = fonts_.find(font < 0 ? defaultFont_ : font);
    if (it != fonts_.end()) {
        const int cp = rtf::CodePageOfCharset(it->second.charset);
        if (cp != -1) return cp;
    }
    return ansiCodePage_;
}

void RtfReader::FlushBytes() {
    if (pendingBytes_.isEmpty()) return;
    const QByteArray bytes = std::move(pendingBytes_);
    pendingBytes_.clear();
    if (stack_.empty()) return;
    if (Top().dest != Dest::Body) return;
    QString text = decoder_.Decode(CodePageOfFont(Top().chr.font), bytes);
    if (bytes.contains('\0')) text.remove(QChar(0)); // \'00, like \u0, is no character
    AppendText(text);
}

void RtfReader::AppendText(const QString& text) {
    if (text.isEmpty() || Top().chr.hidden) return;
    if (!run_.isEmpty() && !(runState_ == Top().chr)) FlushRun();
    if (run_.isEmpty()) {
        // The format is taken now, with the fonts the text was decoded in.
        runState_ = Top().chr;
        runFormat_ = CharFormat(runState_);
        if (!paragraphHasContent_) firstFormat_ = runFormat_;
    }
    if (pendingCellTabs_ > 0) { // the cells before this text's one, one tab each
        run_ += QString(pendingCellTabs_, u'\t');
        pendingCellTabs_ = 0;
    }
    run_ += text;
    paragraphHasContent_ = true;
}

QTextCharFormat RtfReader::CharFormat(const CharState& s) const {
    QTextCharFormat f;
    const auto font = fonts_.find(s.font < 0 ? defaultFont_ : s.font);
    if (font != fonts_.end()) {
        if (!font->second.name.isEmpty()) f.setFontFamilies({font->second.name});
        f.setProperty(kCharset, font->second.charset);
    }
    f.setFontPointSize(s.halfPoints > 0 ? s.halfPoints / 2.0 : 12.0);
    if (s.bold) f.setFontWeight(QFont::Bold);
    if (s.italic) f.setFontItalic(true);
    if (s.underline) f.setFontUnderline(true);
    if (s.strike) f.setFontStrikeOut(true);
    if (s.vertical != QTextCharFormat::AlignNormal) f.setVerticalAlignment(s.vertical);
    if (s.color > 0 && size_t(s.color) < colors_.size() && colors_[size_t(s.color)].isValid())
        f.setForeground(colors_[size_t(s.color)]);
    return f;
}

void RtfReader::FlushRun() {
    if (run_.isEmpty()) return;
    // Unpaired surrogates have no character; they show as the replacement character.
    for (qsizetype i = 0; i < run_.size(); ++i) {
        const QChar c = run_[i];
        if (c.isHighSurrogate() && i + 1 < run_.size() && run_[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) run_[i] = QChar::ReplacementCharacter;
    }
    cursor_.insertText(run_, runFormat_);
    run_.clear();
}

QTextBlockFormat RtfReader::BlockFormat(const ParaState& p, bool listItem) const {
    QTextBlockFormat f;
    f.setAlignment(p.align == Qt::AlignLeft ? (Qt::AlignLeft | Qt::AlignAbsolute) : p.align);
    // RTF: every line starts at \li, the first at \li + \fi. The control: the first line
    // at First, the others at First + Left.
    const ParagraphIndents indents{(p.leftTwips + p.firstTwips) / kTwipsPerPoint,
                                   -p.firstTwips / kTwipsPerPoint, p.rightTwips / kTwipsPerPoint};
    if (p.leftTwips || p.firstTwips || p.rightTwips) {
        if (listItem) SetListItemIndents(f, indents);
        else SetIndents(f, indents);
    }
    const QList<int>& tabsTwips = rowTabsTwips_ ? *rowTabsTwips_ : p.tabsTwips;
    QList<QTextOption::Tab> tabs;
    for (int t : tabsTwips.first(qMin<qsizetype>(tabsTwips.size(), 32)))
        tabs.append(QTextOption::Tab(PointsToPixels(t / kTwipsPerPoint), QTextOption::LeftTab));
    if (!tabs.isEmpty()) f.setTabPositions(tabs);
    return f;
}

void RtfReader::EndParagraph(bool last) {
    FlushBytes();
    FlushRun();
    pendingCellTabs_ = 0; // empty cells at the end of a row show nothing
    if (last && !paragraphHasContent_ && doc_.blockCount() > 1) {
        // The paragraph mark after the last \par: the document's own final mark.
        lists_.Finish();
        QTextCursor c = cursor_;
        c.deletePreviousChar();
        return;
    }
    const ParaState& p = Top().para;
    const std::optional<QTextListFormat> list = lists_.FormatOf(p.ls, p.ilvl, p.pn, p.pnStart);
    cursor_.setBlockFormat(BlockFormat(p, list.has_value()));
    if (list) {
        if (paragraphHasContent_) cursor_.setBlockCharFormat(firstFormat_);
        lists_.Join(cursor_, *list);
    } else {
        lists_.Interrupt();
    }
    if (!last) {
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        paragraphHasContent_ = false;
        ++paragraphsEnded_;
    }
}

// The cells of a row become one paragraph, the cells apart by tabs at the cells' left edges.
void RtfReader::EndRow() {
    QList<int> tabs;
    for (qsizetype i = 0; i + 1 < row_.cellRightsTwips.size(); ++i) {
        const int at = row_.cellRightsTwips[i] - row_.leftTwips;
        if (at > (tabs.isEmpty() ? 0 : tabs.last())) tabs.append(qMin(at, 31680));
    }
    rowTabsTwips_ = tabs;
    EndParagraph();
    rowTabsTwips_.reset();
}

void RtfReader::OnBytes(QByteArrayView bytes) {
    if (fallbackToSkip_ > 0) {
        const qsizetype skip = qMin<qsizetype>(fallbackToSkip_, bytes.size());
        fallbackToSkip_ -= int(skip);
        bytes = bytes.sliced(skip);
        if (bytes.isEmpty()) return;
    }
    switch (Top().dest) {
    case Dest::Body: pendingBytes_.append(bytes); break;
    case Dest::FontTable: OnTableText(bytes); break;
    case Dest::LevelText: OnLevelText(bytes); break;
    case Dest::ColorTable:
        for (char c : bytes) {
            if (c != ';') continue;
            colors_.push_back(
                red_ < 0 && green_ < 0 && blue_ < 0
                    ? QColor()
                    : QColor(qBound(0, red_, 255), qBound(0, green_, 255), qBound(0, blue_, 255)));
            red_ = green_ = blue_ = -1;
        }
        break;
    default: break;
    }
}

// Font names: bytes up to a ';' name the font being read.
void RtfReader::OnTableText(QByteArrayView bytes) {
    if (currentFont_ < 0) return;
    Font& font = fonts_[currentFont_];
    for (char c : bytes) {
        if (c == ';') {
            int cp = rtf::CodePageOfCharset(font.charset);
            if (cp == -1 || cp == rtf::kSymbolCodePage) cp = ansiCodePage_;
            font.name = decoder_.Decode(cp, font.nameBytes).trimmed();
            currentFont_ = -1;
            return;
        }
        if (font.nameBytes.size() < 256) font.nameBytes.append(c); // a sane length for a name
    }
}

// The characters of a level's text: the bytes 0 … 8 stand for the numbers of the levels.
void RtfReader::OnLevelText(QByteArrayView bytes) {
    if (levelText_.size() > 256) return; // a sane length for a marker
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && quint8(bytes[i]) >= 0x20) continue;
        levelText_ += decoder_.Decode(ansiCodePage_, bytes.sliced(start, i - start));
        if (i < bytes.size()) levelText_ += QChar(quint8(bytes[i]));
        start = i + 1;
    }
}

void RtfReader::OnUnicode(int code) {
    FlushBytes();
    fallbackToSkip_ = Top().uc;
    // \uN is a signed 16-bit value; anything else, and zero, is no character.
    if (code == 0 || code < -32768 || code > 65535) return;
    const QChar c(char16_t(code < 0 ? code + 65536 : code));
    if (Top().dest == Dest::Body) AppendText(QString(c));
    else if (Top().dest == Dest::LevelText) levelText_ += c;
}

void RtfReader::OnDestinationWord(const QByteArrayView w) {
    Dest d = Dest::Body;
    bool known = true;
    if (w == "fonttbl") d = Dest::FontTable;
    else if (w == "colortbl") d = Dest::ColorTable;
    else if (w == "listtable") d = Dest::ListTable;
    else if (w == "listoverridetable") d = Dest::ListOverrideTable;
    else if (w == "pn") d = Dest::Pn;
    else if (w == "leveltext" && Top().dest == Dest::ListLevel) d = Dest::LevelText;
    else if (w == "list" && Top().dest == Dest::ListTable) d = Dest::List;
    else if (w == "listlevel" && Top().dest == Dest::List) d = Dest::ListLevel;
    else if (w == "listoverride" && Top().dest == Dest::ListOverrideTable) d = Dest::ListOverride;
    else if (w == "fldrslt" || w == "result" || w == "shprslt" || w == "field" || w == "object" ||
             w == "shp" || w == "nesttableprops")
        d = Top().dest;
    else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "headerl" ||
             w == "headerr" || w == "headerf" || w == "footer" || w == "footerl" ||
             w == "footerr" || w == "footerf" || w == "footnote" || w == "annotation" ||
             w == "fldinst" || w == "pntext" || w == "listtext" || w == "nonshppict" ||
             w == "themedata" || w == "colorschememapping" || w == "latentstyles" ||
             w == "datastore" || w == "xmlnstbl" || w == "rsidtbl" || w == "generator" ||
             w == "revtbl" || w == "leveltext" || w == "levelnumbers" || w == "listname" ||
             w == "tc" || w == "tcn" || w == "xe" || w == "bkmkstart" || w == "bkmkend" ||
             w == "objdata" || w == "pgdsctbl" || w == "shpinst" || w == "mmathPr" ||
             w == "author" || w == "operator" || w == "title" || w == "subject" || w == "comment" ||
             w == "company" || w == "keywords")
        d = Dest::Skip;
    else known = false;

    if (known) {
        if (d == Dest::List) lists_.Table().BeginList();
        if (d == Dest::ListOverride) lists_.Table().BeginOverride();
        if (d == Dest::ListLevel) lists_.Table().BeginLevel();
        if (d == Dest::LevelText) levelText_.clear();
        if (w == "footnote") ++footnotes_; // its text is not shown, its mark is
        // Runs read so far keep the fonts and colours they were read with.
        if (d == Dest::FontTable || d == Dest::ColorTable) FlushRun();
        Top().dest = d;
        return;
    }
    if (starPending_) Top().dest = Dest::Skip; // an ignorable destination we do not know
}

void RtfReader::OnWord(const RtfToken& t) {
    const QByteArrayView w = t.word;
    const int p = t.param;
    const bool on = !t.hasParam || p != 0;

    if (w == "u" && t.hasParam) {
        OnUnicode(p);
        return;
    }
    if (fallbackToSkip_ > 0) { // a control word counts as one fallback character
        --fallbackToSkip_;
        return;
    }
    FlushBytes();
    const bool atDestination = destinationExpected_ || starPending_;
    destinationExpected_ = false;
    if (atDestination && Top().dest != Dest::Skip) {
        const Dest before = Top().dest;
        OnDestinationWord(w);
        starPending_ = false;
        if (Top().dest != before || Top().dest == Dest::Skip) return;
    }
    starPending_ = false;
    Group& g = Top();
    if (g.dest == Dest::Skip) return;

    // Header and document-wide words.
    if (w == "ansicpg") {
        ansiCodePage_ = p > 0 ? p : 1252;
        return;
    }
    if (w == "ansi") {
        ansiCodePage_ = 1252;
        return;
    }
    if (w == "mac") {
        ansiCodePage_ = 10000;
        return;
    }
    if (w == "pc") {
        ansiCodePage_ = 437;
        return;
    }
    if (w == "pca") {
        ansiCodePage_ = 850;
        return;
    }
    if (w == "deff") {
        defaultFont_ = p;
        return;
    }
    if (w == "uc") {
        g.uc = qBound(0, p, 16);
        return;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (w == "f") {
            currentFont_ = p;
            fonts_[p] = Font{};
        } else if (w == "fcharset" && currentFont_ >= 0) {
            fonts_[currentFont_].charset = p;
        }
        return;
    case Dest::ColorTable:
        if (w == "red") red_ = p;
        else if (w == "green") green_ = p;
        else if (w == "blue") blue_ = p;
        return;
    case Dest::List:
    case Dest::ListLevel:
    case Dest::ListOverride:
    case Dest::Pn: OnListWord(w, p); return;
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::LevelText:
    case Dest::Skip: return;
    case Dest::Body: break;
    }

    CharState& c = g.chr;
    ParaState& para = g.para;
    // Character formatting.
    if (w == "plain") {
        c = CharState{};
        return;
    }
    if (w == "b") {
        c.bold = on;
        return;
    }
    if (w == "i") {
        c.italic = on;
        return;
    }
    if (w == "ul") {
        c.underline = on;
        return;
    }
    if (w == "ulnone") {
        c.underline = false;
        return;
    }
    if (w == "strike") {
        c.strike = on;
        return;
    }
    if (w == "super" || w == "sub") {
        c.vertical = !on            ? QTextCharFormat::AlignNormal
                     : w == "super" ? QTextCharFormat::AlignSuperScript
                                    : QTextCharFormat::AlignSubScript;
        return;
    }
    if (w == "nosupersub") {
        c.vertical = QTextCharFormat::AlignNormal;
        return;
    }
    if (w == "v") {
        c.hidden = on;
        return;
    }
    if (w == "f") {
        c.font = p;
        return;
    }
    if (w == "fs") {
        c.halfPoints = t.hasParam && p > 0 ? qMin(p, 3276) : 24;
        return;
    }
    if (w == "cf") {
        c.color = p;
        return;
    }
    // Paragraph formatting.
    if (w == "pard") {
        para = ParaState{};
        return;
    }
    if (w == "ql") {
        para.align = Qt::AlignLeft;
        return;
    }
    if (w == "qc") {
        para.align = Qt::AlignHCenter;
        return;
    }
    if (w == "qr") {
        para.align = Qt::AlignRight | Qt::AlignAbsolute;
        return;
    }
    if (w == "qj") {
        para.align = Qt::AlignJustify;
        return;
    }
    if (w == "fi") {
        para.firstTwips = qBound(-31680, p, 31680);
        return;
    }
    if (w == "li") {
        para.leftTwips = qBound(-31680, p, 31680);
        return;
    }
    if (w == "ri") {
        para.rightTwips = qBound(-31680, p, 31680);
        return;
    }
    if (w == "tx") {
        if (para.tabsTwips.size() < 64) para.tabsTwips.append(qBound(0, p, 31680));
        return;
    }
    if (w == "ls") {
        para.ls = p;
        return;
    }
    if (w == "ilvl") {
        para.ilvl = p;
        return;
    }
    if (OnTableWord(w, p)) return;
    // Breaks and special characters.
    if (w == "par") {
        // A hidden paragraph mark of a paragraph with nothing to show hides the paragraph.
        if (!(c.hidden && !paragraphHasContent_)) EndParagraph();
        return;
    }
    if (w == "sect") {
        // A section ends its last paragraph; right after a \par there is none to end.
        if (paragraphHasContent_) EndParagraph();
        return;
    }
    if (w == "page") {
        EndParagraph();
        return;
    }
    if (w == "chftn") { // the number of the footnote that follows
        AppendText(QString::number(footnotes_ + 1));
        return;
    }
    if (w == "line") {
        AppendText(QString(QChar(QChar::LineSeparator)));
        return;
    }
    if (w == "tab") {
        AppendText("\t");
        return;
    }
    static const struct {
        const char* word;
        char16_t ch;
    } kSpecial[] = {{"emdash", 0x2014},    {"endash", 0x2013},  {"bullet", 0x2022},
                    {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C},
                    {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
                    {"qmspace", 0x2005}};
    for (const auto& s : kSpecial)
        if (w == s.word) {
            AppendText(QString(QChar(s.ch)));
            return;
        }
}

// Words of the list table, its levels and overrides, and of the old {\*\pn} numbering.
bool RtfReader::OnListWord(QByteArrayView w, int p) {
    Group& g = Top();
    switch (g.dest) {
    case Dest::List:
        if (w == "listid") lists_.Table().SetListId(p);
        return true;
    case Dest::ListLevel:
        if (w == "levelnfc" || w == "levelnfcn") lists_.Table().SetNumberFormat(p);
        else if (w == "levelstartat") lists_.Table().SetStartAt(p);
        return true;
    case Dest::ListOverride:
        if (w == "listid") lists_.Table().SetOverrideListId(p);
        else if (w == "ls") lists_.Table().SetOverrideNumber(p);
        return true;
    case Dest::Pn: {
        static const struct {
            const char* word;
            int numberFormat;
        } kFormats[] = {{"pndec", rtf::kNfcDecimal},
                        {"pnucrm", rtf::kNfcUpperRoman},
                        {"pnlcrm", rtf::kNfcLowerRoman},
                        {"pnucltr", rtf::kNfcUpperLetter},
                        {"pnlcltr", rtf::kNfcLowerLetter}};
        int& pn = g.para.pn;
        if (w == "pnlvlblt") pn = rtf::kNfcBullet;
        else if (w == "pnlvlbody" || w == "pnlvlcont" || w == "pnlvl") pn = pn < 0 ? 0 : pn;
        else if (w == "pnstart") g.para.pnStart = qBound(0, p, 32767);
        for (const auto& f : kFormats)
            if (w == f.word && pn != rtf::kNfcBullet) pn = f.numberFormat;
        return true;
    }
    default: return false;
    }
}

// Rows of a table: the cells' edges, the end of a cell and of a row.
bool RtfReader::OnTableWord(QByteArrayView w, int p) {
    if (w == "trowd") {
        row_ = TableRow{};
    } else if (w == "trleft") {
        row_.leftTwips = qBound(-31680, p, 31680);
    } else if (w == "cellx") {
        if (row_.cellRightsTwips.size() < 64) row_.cellRightsTwips.append(qBound(-31680, p, 31680));
    } else if (w == "cell" || w == "nestcell") {
        FlushBytes();
        ++pendingCellTabs_;
    } else if (w == "row" || w == "nestrow") {
        EndRow();
    } else {
        return false;
    }
    return true;
}

void RtfReader::OnSymbol(char symbol) {
    if (fallbackToSkip_ > 0) {
        --fallbackToSkip_;
        return;
    }
    if (symbol == '*') {
        starPending_ = true;
        return;
    }
    destinationExpected_ = false;
    if (Top().dest != Dest::Body) return;
    FlushBytes();
    switch (symbol) {
    case '~': AppendText(QString(QChar(0x00A0))); break;
    case '_': AppendText(QString(QChar(0x2011))); break;
    case '-': AppendText(QString(QChar(0x00AD))); break; // the optional hyphen: 1251 has it
    case '\n': EndParagraph(); break;
    default: break; // \| \: and the like show nothing
    }
}

void RtfReader::Run() {
    const bool undo = doc_.isUndoRedoEnabled();
    doc_.setUndoRedoEnabled(false);
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    cursor_.beginEditBlock();
    stack_.push_back(Group{});
    stack_.back().dest = Dest::Skip; // outside the {\rtf1 …} group nothing is text
    bool started = false;
    for (RtfToken t = tokens_.Next(); t.kind != RtfToken::End; t = tokens_.Next()) {
        switch (t.kind) {
        case RtfToken::GroupStart:
            PushGroup();
            if (!started) {
                started = true;
                Top().dest = Dest::Body;
            }
            break;
        case RtfToken::GroupEnd:
            if (started && overflowDepth_ == 0 && stack_.size() == 2) {
                // The document's closing brace; anything after it is not read.
                Finish(undo);
                return;
            }
            PopGroup();
            break;
        case RtfToken::ControlWord: OnWord(t); break;
        case RtfToken::ControlSymbol: OnSymbol(t.symbol); break;
        case RtfToken::Text:
            destinationExpected_ = false;
            if (starPending_) starPending_ = false;
            OnBytes(t.data);
            break;
        case RtfToken::HexByte:
            destinationExpected_ = false;
            OnBytes(QByteArrayView(reinterpret_cast<const char*>(&t.byte), 1));
            break;
        case RtfToken::Binary:
            destinationExpected_ = false;
            if (fallbackToSkip_ > 0) --fallbackToSkip_;
            break; // pictures and objects: their bytes are no text
        case RtfToken::End: break;
        }
    }
    Finish(undo); // the input ended inside the document: keep what was read
}

void RtfReader::Finish(bool undo) {
    EndParagraph(true);
    lists_.Finish();
    cursor_.endEditBlock();
    doc_.setUndoRedoEnabled(undo);
    doc_.setModified(false);
}

} // namespace

bool ReadRtf(QTextDocument& document, QByteArrayView rtf) {
    // A stray byte or blank before the opening brace is tolerated.
    const qsizetype at = rtf.first(qMin<qsizetype>(rtf.size(), 64)).indexOf("{\\rtf");
    if (at < 0) return false;
    RtfReader(document, rtf.sliced(at)).Run();
    return true;
}
