#include "richedit/rtf_writer.h"

#include "codepage/cp1251.h"
#include "richedit/format_properties.h"
#include "richedit/rtf_codepages.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <map>

namespace {

constexpr int kCyrillicCharset = 204;

int Twips(double points) { return int(std::lround(points * 20.0)); }

struct FontKey {
    QString family;
    int charset;
    bool operator<(const FontKey& o) const {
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
    void Text(const QString& text, int charset, QByteArray& out) const;
    void Paragraph(const QTextBlock& block, QByteArray& out);
    void Run(const QTextFragment& fragment, QByteArray& out);

    const QTextDocument& doc_;
    std::map<FontKey, int> fontIndex_;
    std::vector<FontKey> fonts_;
    std::vector<QColor> colors_;
    int symbolFont_ = -1;
};

int RtfWriter::FontIndex(const FontKey& key) {
    const auto it = fontIndex_.find(key);
    if (it != fontIndex_.end()) return it->second;
    fonts_.push_back(key);
    return fontIndex_[key] = int(fonts_.size()) - 1;
}

int RtfWriter::ColorIndex(const QColor& color) {
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == color.rgb()) return int(i) + 1;
    colors_.push_back(color);
    return int(colors_.size());
}

FontKey RtfWriter::FontOf(const QTextCharFormat& f) const {
    const QStringList families = f.fontFamilies().toStringList();
    return {families.isEmpty() ? doc_.defaultFont().family() : families.first(),
            f.hasProperty(kCharset) ? f.intProperty(kCharset) : kCyrillicCharset};
}

void RtfWriter::Text(const QString& text, int charset, QByteArray& out) const {
    const bool cyrillic = rtf::CodePageOfCharset(charset) == 1251;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == QChar::ObjectReplacementCharacter) {
            // an embedded object has no RTF form here
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (const unsigned char b = cyrillic && c >= 0x80 ? cp1251::FromUnicode(c) : '?';
                   b != '?') {
            // \uN for readers that know Unicode, the byte of the font's code page for the rest.
            static constexpr char kHex[] = "0123456789abcdef";
            const char escape[4] = {'\\', '\'', kHex[b >> 4], kHex[b & 15]};
            out += "\\u" + QByteArray::number(int(c));
            out.append(escape, 4);
        } else {
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

void RtfWriter::Run(const QTextFragment& fragment, QByteArray& out) {
    const QTextCharFormat f = fragment.charFormat();
    const FontKey font = FontOf(f);
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc_.defaultFont().pointSizeF();
    out += "\\plain\\f" + QByteArray::number(FontIndex(font)) + "\\fs" +
           QByteArray::number(int(std::lround(size * 2)));
    if (f.fontWeight() >= QFont::Bold) out += "\\b";
    if (f.fontItalic()) out += "\\i";
    if (f.fontUnderline()) out += "\\ul";
    if (f.fontStrikeOut()) out += "\\strike";
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        out += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
    out += ' ';
    Text(fragment.text(), font.charset, out);
}

void RtfWriter::Paragraph(const QTextBlock& block, QByteArray& out) {
    const QTextBlockFormat f = block.blockFormat();
    out += "\\pard";
    const Qt::Alignment a = f.alignment();
    if (a & Qt::AlignHCenter) out += "\\qc";
    else if (a & Qt::AlignJustify) out += "\\qj";
    else if (a & Qt::AlignRight) out += "\\qr";

    const ParagraphIndents in = IndentsOf(f);
    if (Twips(in.left) != 0) out += "\\fi" + QByteArray::number(-Twips(in.left));
    if (Twips(in.first + in.left) != 0)
        out += "\\li" + QByteArray::number(Twips(in.first + in.left));
    if (Twips(in.right) != 0) out += "\\ri" + QByteArray::number(Twips(in.right));
    for (const QTextOption::Tab& tab : f.tabPositions())
        out += "\\tx" + QByteArray::number(Twips(tab.position / kPixelsPerPoint));

    // Bullets and numbers as WordPad writes them: the marker text for readers that do not
    // know lists, then the numbering of the paragraph.
    if (const QTextList* list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
            style == QTextListFormat::ListSquare) {
            if (symbolFont_ < 0) symbolFont_ = FontIndex({"Symbol", rtf::kSymbolCharset});
            const QByteArray sym = QByteArray::number(symbolFont_);
            out += "{\\pntext\\f" + sym + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym +
                   "\\pnindent0{\\pntxtb\\'B7}}";
        } else {
            const QByteArray number = QByteArray::number(list->itemNumber(block) + 1);
            out += "{\\pntext " + number +
                   ".\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1"
                   "\\pndec{\\pntxta.}}";
        }
    }
    // Every run begins with a control word, so nothing needs a delimiter here.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) Run(it.fragment(), out);
    out += "\\par\r\n";
}

QByteArray RtfWriter::Write() {
    FontIndex({doc_.defaultFont().family(), kCyrillicCharset}); // \deff0
    QByteArray body;
    body.reserve(doc_.characterCount() * 2);
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) Paragraph(b, body);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset" +
               QByteArray::number(fonts_[i].charset) + ' ';
        Text(fonts_[i].family, fonts_[i].charset, out);
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors_)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\r\n\\viewkind4\\uc1";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& document) { return RtfWriter(document).Write(); }
