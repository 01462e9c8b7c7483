/*
 * Turns a QTextDocument into one RTF byte string in a single pass over its blocks. Write first
 * renders every paragraph into a body buffer. While doing so, Run, Paragraph and ListItem register
 * each font, colour and list they meet in fonts_, colors_ and lists_. The font, colour and list
 * tables can therefore only be emitted afterwards, ahead of the body, and the indices handed out
 * are positions in those vectors. A writer's tables are never cleared, so WriteRtf builds a fresh
 * RtfWriter for each document.
 */
#include "richedit/rtf_writer.h"

#include "richedit/format_properties.h"
#include "richedit/rtf_codepages.h"
#include "richedit/rtf_lists.h"
#include "richedit/rtf_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// The charset given to fonts without a kCharset property; list markers and symbol font names are
// also encoded with it.
constexpr int kCyrillicCharset = 204;

// Rounds points to the nearest twip: 12.5pt gives 250, and 0.02pt gives 0, so tiny indents are
// dropped as zero.
int Twips(double points) { return int(std::lround(points * 20.0)); }

// Returns what rtf::AppendHexByte appends for one byte in a buffer of its own, so it can be
// concatenated inline.
QByteArray HexByte(unsigned char b) {
    QByteArray escape;
    rtf::AppendHexByte(escape, b);
    return escape;
}

// A list of the file: the levels its items use, as the document's lists show them.
struct WrittenList {
    // Indexed by level. A level stays empty until an item of that level is written, and ListTables
    // fills the gaps.
    std::array<std::optional<rtf::ListLevel>, rtf::kListLevels> levels;
};

// Fonts are told apart by family and charset together, so one family used at two charsets gets two
// font table entries.
struct FontKey {
    QString family;
    int charset;
    bool operator<(const FontKey& o) const {
        // Orders by family, then by charset, as std::map needs.
        return family != o.family ? family < o.family : charset < o.charset;
    }
};

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& doc) : doc_(doc) {}
    QByteArray Write();

private:
    int FontIndex(const FontKey& key);
    int ColorIndex(const QColor& color);
    FontKey FontOf(const QTextCharFormat& f) const;
    void Paragraph(const QTextBlock& block, QByteArray& out);
    void ListItem(const QTextList& list, QByteArray& out);
    void Run(const QTextFragment& fragment, QByteArray& out);
    void ListTables(QByteArray& out) const;
    void Level(const rtf::ListLevel& level, int index, QByteArray& out) const;

    // The document must outlive the writer; only a reference is kept.
    const QTextDocument& doc_;
    // Maps a key to its position in fonts_. fonts_ keeps the order in which the font table is
    // written, so \fN is an index into it.
    std::map<FontKey, int> fontIndex_;
    std::vector<FontKey> fonts_;
    // Colour k in this vector is written as \cf(k+1), because the colour table begins with an
    // empty entry.
    std::vector<QColor> colors_;
    // Lists: the file's lists in the order their first items come, the number (\lsN less
    // one) of each list of the file the document read (by its \lsN there) or of each list
    // made in the editor, and the items of each document's list written so far.
    std::vector<WrittenList> lists_;
    std::map<int, int> listOfFileNumber_;
    std::map<const QTextList*, int> listOfOwnList_;
    std::map<const QTextList*, int> itemsWritten_;
};

// A new key gets the next index, so the first key registered is font 0. Write relies on this to
// make the default font match \deff0.
int RtfWriter::FontIndex(const FontKey& key) {
    const auto it = fontIndex_.find(key);
    if (it != fontIndex_.end()) return it->second;
    fonts_.push_back(key);
    return fontIndex_[key] = int(fonts_.size()) - 1;
}

// Returns a 1-based index and compares by rgb(), so alpha does not matter. For example, red, then
// red again, then blue gives 1, 1, 2. The search is linear in the number of colours.
int RtfWriter::ColorIndex(const QColor& color) {
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == color.rgb()) return int(i) + 1;
    colors_.push_back(color);
    return int(colors_.size());
}

// Uses the format's first family, or the document's default family when none is set. The charset
// comes from kCharset, or kCyrillicCharset when that is absent.
FontKey RtfWriter::FontOf(const QTextCharFormat& f) const {
    const QStringList families = f.fontFamilies().toStringList();
    return {families.isEmpty() ? doc_.defaultFont().family() : families.first(),
            f.hasProperty(kCharset) ? f.intProperty(kCharset) : kCyrillicCharset};
}

// Each run opens with \plain, which resets character formatting. It then states the font, the size
// and only the attributes that are on, so nothing leaks in from the previous run.
void RtfWriter::Run(const QTextFragment& fragment, QByteArray& out) {
    const QTextCharFormat f = fragment.charFormat();
    const FontKey font = FontOf(f);
    // RTF sizes are in half-points: 10.5pt is written as \fs21.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc_.defaultFont().pointSizeF();
    out += "\\plain\\f" + QByteArray::number(FontIndex(font)) + "\\fs" +
           QByteArray::number(int(std::lround(size * 2)));
    if (f.fontWeight() >= QFont::Bold) out += "\\b";
    if (f.fontItalic()) out += "\\i";
    if (f.fontUnderline()) out += "\\ul";
    if (f.fontStrikeOut()) out += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out += "\\sub";
    // A colour is written only when the format sets one explicitly; otherwise the reader's default
    // text colour applies.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
    // The space ends the last control word, so the text that follows is not read as part of it.
    out += ' ';
    rtf::AppendText(out, fragment.text(), font.charset);
    // LibreOffice starts a new paragraph where \plain (or \par) meets a raised or lowered run
    // that was not ended with \nosupersub.
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
        f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\nosupersub";
}

// \pard resets paragraph formatting, so each paragraph states its own. Left alignment writes
// nothing, since it is RTF's default.
void RtfWriter::Paragraph(const QTextBlock& block, QByteArray& out) {
    const QTextBlockFormat f = block.blockFormat();
    out += "\\pard";
    const Qt::Alignment a = f.alignment();
    // Checked in this order, so any format carrying AlignHCenter is written as centred, whatever
    // other bits it has.
    if (a & Qt::AlignHCenter) out += "\\qc";
    else if (a & Qt::AlignJustify) out += "\\qj";
    else if (a & Qt::AlignRight) out += "\\qr";

    // Each indent is rounded to twips and written only when its rounded value is nonzero.
    const ParagraphIndents in = IndentsOf(f);
    if (Twips(in.left) != 0) out += "\\fi" + QByteArray::number(-Twips(in.left));
    if (Twips(in.first + in.left) != 0)
        out += "\\li" + QByteArray::number(Twips(in.first + in.left));
    if (Twips(in.right) != 0) out += "\\ri" + QByteArray::number(Twips(in.right));
    // Tab positions are stored in pixels. Dividing by kPixelsPerPoint gives points, which Twips
    // then converts.
    for (const QTextOption::Tab& tab : f.tabPositions())
        out += "\\tx" + QByteArray::number(Twips(tab.position / kPixelsPerPoint));

    // The list reference and the marker text come before the paragraph's runs.
    if (const QTextList* list = block.textList()) ListItem(*list, out);
    // Every run begins with a control word, so nothing needs a delimiter here.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) Run(it.fragment(), out);
    // \par ends the paragraph. RTF readers ignore the CR LF, which only breaks the file into
    // lines.
    out += "\\par\r\n";
}

// An item of a list as Word writes it: the list and level (\lsN\ilvlN) for the readers that
// know lists, and the marker as text for those that do not.
void RtfWriter::ListItem(const QTextList& list, QByteArray& out) {
    // QTextLists that carry the same kListNumber share one written list and one \lsN. A list made
    // in the editor is keyed by its pointer. The reference into the map stays valid because
    // std::map never moves its nodes.
    const QTextListFormat format = list.format();
    int& number =
        format.hasProperty(kListNumber)
            ? listOfFileNumber_.try_emplace(format.intProperty(kListNumber), -1).first->second
            : listOfOwnList_.try_emplace(&list, -1).first->second;
    // -1 marks a list not yet in lists_. It takes the next number, so lists are numbered in the
    // order their first items appear.
    if (number < 0) {
        number = int(lists_.size());
        lists_.emplace_back();
    }
    // Uses kListLevel when present, otherwise the indent less one, clamped to 0..kListLevels-1.
    // For example, indent 1 gives level 0.
    const int level = qBound(
        0, format.hasProperty(kListLevel) ? format.intProperty(kListLevel) : format.indent() - 1,
        rtf::kListLevels - 1);
    std::optional<rtf::ListLevel>& written = lists_[size_t(number)].levels[size_t(level)];
    // The first item written at a level fixes that level's definition; later items at that level
    // reuse it.
    if (!written) written = rtf::LevelOf(format, level);
    // Items are counted per QTextList across all of its levels. With startAt 1, the third item
    // written gets marker number 3.
    const int item = written->startAt + itemsWritten_[&list]++;
    out += "\\ls" + QByteArray::number(number + 1) + "\\ilvl" + QByteArray::number(level) +
           "{\\listtext ";
    rtf::AppendText(out, rtf::MarkerText(format, item), kCyrillicCharset);
    out += "\\tab}";
}

// Characters of the level text below kListLevels are placeholders for a level's number and go out
// as that byte. \levelnumbers records, 1-based, where each placeholder sits in \leveltext, whose
// first byte is its length. For example, QChar(0) followed by '.' gives length 2, byte 0, then
// '.', and levelnumbers holds byte 1. The text is capped at 255 characters to fit that one-byte
// length.
void RtfWriter::Level(const rtf::ListLevel& level, int index, QByteArray& out) const {
    const QByteArray nfc = QByteArray::number(level.numberFormat);
    out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc +
           "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" + QByteArray::number(level.startAt) +
           "{\\leveltext" + HexByte(quint8(qMin<qsizetype>(level.text.size(), 255)));
    QByteArray numbers;
    for (qsizetype i = 0; i < level.text.size() && i < 255; ++i) {
        const QChar c = level.text[i];
        if (c.unicode() < rtf::kListLevels) {
            out += HexByte(quint8(c.unicode()));
            numbers += HexByte(quint8(i + 1));
        } else {
            rtf::AppendText(out, QString(c), kCyrillicCharset);
        }
    }
    // Indent grows by 720 twips per level: level 0 gets 720 and level 2 gets 2160, each with a
    // 360-twip hanging first line.
    const int indent = 720 * (index + 1);
    out += ";}{\\levelnumbers" + numbers + ";}\\fi-360\\li" + QByteArray::number(indent) + "\\lin" +
           QByteArray::number(indent) + "}";
}

// The definitions of the lists: nine levels each, the levels no item uses made like the first
// one that is used.
void RtfWriter::ListTables(QByteArray& out) const {
    // A file without list items gets no list or override table.
    if (lists_.empty()) return;
    out += "{\\*\\listtable";
    for (size_t n = 0; n < lists_.size(); ++n) {
        const WrittenList& list = lists_[n];
        // Every list in lists_ has at least one level set, because ListItem fills one as soon as
        // it adds the list. So the model always comes from a level that was used.
        rtf::ListLevel model;
        for (const auto& level : list.levels)
            if (level) {
                model = *level;
                break;
            }
        out += "\r\n{\\list\\listtemplateid" + QByteArray::number(int(n) + 1);
        for (int i = 0; i < rtf::kListLevels; ++i) {
            // Bullet lists copy the model into unused levels. Numbered lists get decimal levels
            // starting at 1, whose text is that level's own placeholder followed by '.'.
            rtf::ListLevel unused = model;
            if (model.numberFormat != rtf::kNfcBullet)
                unused = rtf::ListLevel{rtf::kNfcDecimal, 1, QString(QChar(i)) + '.'};
            Level(list.levels[size_t(i)].value_or(unused), i, out);
        }
        // \listid n+1 is the id the override table refers to.
        out += "{\\listname ;}\\listid" + QByteArray::number(int(n) + 1) + "}";
    }
    // Each override maps \ls(n+1), as ListItem writes it, to list n+1 with no changes.
    out += "}\r\n{\\*\\listoverridetable";
    for (size_t n = 0; n < lists_.size(); ++n)
        out += "{\\listoverride\\listid" + QByteArray::number(int(n) + 1) +
               "\\listoverridecount0\\ls" + QByteArray::number(int(n) + 1) + "}";
    out += "}\r\n";
}

QByteArray RtfWriter::Write() {
    // Registered before the body so that the default font takes index 0.
    FontIndex({doc_.defaultFont().family(), kCyrillicCharset}); // \deff0
    QByteArray body;
    // The size is only a guess at the body's length.
    body.reserve(doc_.characterCount() * 2);
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) Paragraph(b, body);

    // The header can only be built now, because the body pass has filled fonts_, colors_ and
    // lists_.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset" +
               QByteArray::number(fonts_[i].charset) + ' ';
        // A symbol font has no letters of its own: its name is in the document's code page.
        const bool symbol = rtf::CodePageOfCharset(fonts_[i].charset) == rtf::kSymbolCodePage;
        rtf::AppendText(out, fonts_[i].family, symbol ? kCyrillicCharset : fonts_[i].charset);
        out += ";}";
    }
    // The empty first entry is colour 0, the reader's default, which is why ColorIndex counts from
    // 1.
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors_)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\r\n";
    // The list tables go after the colour table and before the body that refers to them.
    ListTables(out);
    out += "\\viewkind4\\uc1";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace

// A fresh writer per call, since a writer's tables are never cleared.
QByteArray WriteRtf(const QTextDocument& document) { return RtfWriter(document).Write(); }
