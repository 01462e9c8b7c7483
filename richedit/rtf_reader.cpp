#include "richedit/rtf_reader.h"

#include "richedit/format_properties.h"
#include "richedit/rtf_codepages.h"
#include "richedit/rtf_tokenizer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <map>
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
    Pn, // the old (WordPad) paragraph numbering
};

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
    bool operator==(const CharState&) const = default;
};

enum class ListKind { None, Bullet, Number };

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int firstTwips = 0, leftTwips = 0, rightTwips = 0; // RTF: \fi relative to \li
    QList<int> tabsTwips;
    ListKind pn = ListKind::None; // from {\*\pn}
    int ls = 0;                   // from \lsN
    int ilvl = 0;
};

struct Group {
    Dest dest = Dest::Body;
    CharState chr;
    ParaState para;
    int uc = 1;
};

struct Font {
    QString name;
    int charset = 1;
    QByteArray nameBytes;
};

class RtfReader {
public:
    RtfReader(QTextDocument& doc, QByteArrayView input)
        : doc_(doc), tokens_(input), cursor_(&doc) {}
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
    void OnTableText(QByteArrayView bytes);
    void Finish(bool undo);

    // Text of the body.
    void FlushBytes();
    void AppendText(const QString& text);
    void FlushRun();
    void EndParagraph(bool last = false);
    QTextCharFormat CharFormat(const CharState& s) const;
    QTextBlockFormat BlockFormat(const ParaState& p) const;
    ListKind KindOfList(int ls, int ilvl) const;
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

    // Lists: level kinds of each list, and list overrides.
    std::map<int, std::vector<ListKind>> listLevels_; // listid → kinds by level
    std::vector<ListKind> readingLevels_;
    int readingListId_ = 0;
    std::map<int, int> overrides_; // ls → listid
    int readingOverrideList_ = 0, readingOverrideLs_ = 0;
    std::map<int, QTextList*> openLists_; // ls (or -kind for \pn) → the document's list
    QTextList* lastList_ = nullptr;

    rtf::ByteDecoder decoder_;
    QByteArray pendingBytes_;
    QString run_;
    CharState runState_;
    bool paragraphHasContent_ = false;
};

void RtfReader::PushGroup() {
    FlushBytes();
    fallbackToSkip_ = 0;
    if (stack_.size() >= size_t(kMaxNesting)) {
        ++overflowDepth_;
        return;
    }
    Group g = stack_.empty() ? Group{} : Top();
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
        if (readingListId_ != 0) listLevels_[readingListId_] = readingLevels_;
        break;
    case Dest::ListOverride:
        if (readingOverrideLs_ != 0) overrides_[readingOverrideLs_] = readingOverrideList_;
        break;
    case Dest::Pn:
        if (Top().dest == Dest::Body) Top().para.pn = closing.para.pn;
        break;
    default: break;
    }
    // Paragraph properties set inside a group reach the paragraph when it ends after it
    // (WordPad writes "{\pntext …}" and "{\*\pn …}" and Word "{\pard … \par}").
    if (closing.dest == Dest::Body && Top().dest == Dest::Body) Top().para = closing.para;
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
    if (Top().dest == Dest::Body)
        AppendText(decoder_.Decode(CodePageOfFont(Top().chr.font), bytes));
}

void RtfReader::AppendText(const QString& text) {
    if (text.isEmpty()) return;
    if (!run_.isEmpty() && !(runState_ == Top().chr)) FlushRun();
    runState_ = Top().chr;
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
    cursor_.insertText(run_, CharFormat(runState_));
    run_.clear();
}

QTextBlockFormat RtfReader::BlockFormat(const ParaState& p) const {
    QTextBlockFormat f;
    f.setAlignment(p.align == Qt::AlignLeft ? (Qt::AlignLeft | Qt::AlignAbsolute) : p.align);
    // RTF: every line starts at \li, the first at \li + \fi. The control: the first line
    // at First, the others at First + Left.
    const double first = (p.leftTwips + p.firstTwips) / kTwipsPerPoint;
    const double left = -p.firstTwips / kTwipsPerPoint;
    const double right = p.rightTwips / kTwipsPerPoint;
    if (p.leftTwips || p.firstTwips || p.rightTwips) SetIndents(f, {first, left, right});
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabsTwips.first(qMin<qsizetype>(p.tabsTwips.size(), 32)))
        tabs.append(QTextOption::Tab(PointsToPixels(t / kTwipsPerPoint), QTextOption::LeftTab));
    if (!tabs.isEmpty()) f.setTabPositions(tabs);
    return f;
}

ListKind RtfReader::KindOfList(int ls, int ilvl) const {
    const auto o = overrides_.find(ls);
    const auto l = listLevels_.find(o != overrides_.end() ? o->second : ls);
    if (l == listLevels_.end() || l->second.empty()) return ListKind::Bullet;
    const size_t level = size_t(qBound(0, ilvl, int(l->second.size()) - 1));
    return l->second[level];
}

void RtfReader::EndParagraph(bool last) {
    FlushBytes();
    FlushRun();
    if (last && !paragraphHasContent_ && doc_.blockCount() > 1) {
        // The paragraph mark after the last \par: the document's own final mark.
        QTextCursor c = cursor_;
        c.deletePreviousChar();
        return;
    }
    const ParaState& p = Top().para;
    cursor_.setBlockFormat(BlockFormat(p));
    ListKind kind = p.ls > 0 ? KindOfList(p.ls, p.ilvl) : p.pn;
    if (kind != ListKind::None) {
        const int key = p.ls > 0 ? p.ls : -int(kind);
        QTextList*& list = openLists_[key];
        if (!list || list != lastList_) {
            QTextListFormat lf;
            lf.setStyle(kind == ListKind::Bullet ? QTextListFormat::ListDisc
                                                 : QTextListFormat::ListDecimal);
            list = cursor_.createList(lf);
        } else {
            list->add(cursor_.block());
        }
        lastList_ = list;
    } else {
        lastList_ = nullptr;
    }
    if (!last) {
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        paragraphHasContent_ = false;
    }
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

void RtfReader::OnUnicode(int code) {
    FlushBytes();
    fallbackToSkip_ = Top().uc;
    if (Top().dest != Dest::Body) return;
    AppendText(QString(QChar(char16_t(code < 0 ? code + 65536 : code))));
}

void RtfReader::OnDestinationWord(const QByteArrayView w) {
    Dest d = Dest::Body;
    bool known = true;
    if (w == "fonttbl") d = Dest::FontTable;
    else if (w == "colortbl") d = Dest::ColorTable;
    else if (w == "listtable") d = Dest::ListTable;
    else if (w == "listoverridetable") d = Dest::ListOverrideTable;
    else if (w == "pn") d = Dest::Pn;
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
             w == "objdata" || w == "pgdsctbl" || w == "shpinst" || w == "mmathPr" ||
             w == "author" || w == "operator" || w == "title" || w == "subject" || w == "comment" ||
             w == "company" || w == "keywords")
        d = Dest::Skip;
    else known = false;

    if (known) {
        if (d == Dest::List) readingLevels_.clear(), readingListId_ = 0;
        if (d == Dest::ListOverride) readingOverrideList_ = readingOverrideLs_ = 0;
        if (d == Dest::ListLevel) readingLevels_.push_back(ListKind::Number);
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
        if (w == "listid") readingListId_ = p;
        else if ((w == "levelnfc" || w == "levelnfcn") && !readingLevels_.empty())
            readingLevels_.back() = (p == 23 || p == 255) ? ListKind::Bullet : ListKind::Number;
        return;
    case Dest::ListOverride:
        if (w == "listid") readingOverrideList_ = p;
        else if (w == "ls") readingOverrideLs_ = p;
        return;
    case Dest::Pn:
        if (w == "pnlvlblt") g.para.pn = ListKind::Bullet;
        else if (w == "pnlvlbody" || w == "pnlvlcont" || w == "pndec" || w == "pnlvl")
            g.para.pn = g.para.pn == ListKind::Bullet ? ListKind::Bullet : ListKind::Number;
        return;
    case Dest::ListTable:
    case Dest::ListOverrideTable:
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
    // Breaks and special characters.
    if (w == "par" || w == "sect" || w == "row" || w == "nestrow" || w == "page") {
        EndParagraph();
        return;
    }
    if (w == "line") {
        AppendText(QString(QChar(QChar::LineSeparator)));
        return;
    }
    if (w == "tab" || w == "cell" || w == "nestcell") {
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
    case '\n': EndParagraph(); break;
    default: break; // \- optional hyphen, \| \: and the like show nothing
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
