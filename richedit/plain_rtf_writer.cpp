#include "richedit/plain_rtf_writer.h"

#include "codepage/line_breaks.h"
#include "core/font_attributes.h"
#include "core/stream_error.h"
#include "richedit/rtf_text.h"
#include "richedit/stream_chunks.h"
#include "richedit/text_stream.h"

#include <QChar>
#include <QFont>

#include <cmath>
#include <vector>

namespace text_stream {
namespace {

// The characters at which a text put into a document starts a new paragraph. A CR LF pair
// within one piece of text is one break.
bool BreaksParagraph(char16_t c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 ||
           c == 0xFDD1; // the marks of a frame's beginning and end
}

// An unformatted document's paragraphs as the RTF writer puts them: each in one run of the
// default font, an empty one with no run at all.
class PlainRtfParagraphs {
public:
    PlainRtfParagraphs(ChunkWriter& writer, const QFont& defaultFont)
        : writer_(writer),
          runStart_("\\pard\\plain\\f0\\fs" +
                    QByteArray::number(int(std::lround(defaultFont.pointSizeF() * 2))) + ' ') {
        QByteArray& out = writer_.Buffer();
        out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset";
        out += QByteArray::number(kRussianCharset) + ' ';
        rtf::AppendText(out, defaultFont.family(), kRussianCharset);
        out += ";}}\r\n{\\colortbl ;}\r\n\\viewkind4\\uc1";
    }

    // Takes the next piece of the text, as it would be put into the document.
    void Add(QStringView text) {
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (!BreaksParagraph(c)) continue;
            Characters(text.sliced(runStart, i - runStart));
            EndParagraph();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            runStart = i + 1;
        }
        Characters(text.sliced(runStart));
    }

    // Ends the last paragraph (a document always has one, empty after a final line break)
    // and the file.
    void Finish() {
        EndParagraph();
        writer_.Buffer() += "}\r\n";
        writer_.Flush();
    }

private:
    void Characters(QStringView text) {
        if (text.isEmpty()) return;
        if (!inRun_) writer_.Buffer() += runStart_;
        inRun_ = true;
        rtf::AppendText(writer_.Buffer(), text, kRussianCharset);
        writer_.FlushIfFull();
    }

    void EndParagraph() {
        writer_.Buffer() += inRun_ ? "\\par\r\n" : "\\pard\\par\r\n";
        inRun_ = false;
    }

    ChunkWriter& writer_;
    const QByteArray runStart_; // a paragraph's start with its run's formatting
    bool inRun_ = false;        // the current paragraph has characters
};

} // namespace

void ConvertPlainToRtf(QIODevice& in, TConversion& reading, QIODevice& out, TConversion& writing,
                       const QFont& defaultFont) {
    if (!writing.CanWrite()) throw EStreamError("Ошибка при записи файла");
    ChunkWriter writer(out, writing);
    PlainRtfParagraphs paragraphs(writer, defaultFont);
    std::vector<char> chunk(kChunkSize);
    QByteArray normalized;
    QString text;
    LineBreakNormalizer breaks("\n");
    while (const qint64 read = ReadChunk(reading, in, chunk.data())) {
        normalized.clear();
        breaks.Feed(chunk.data(), read, normalized);
        text.clear();
        reading.DecodeText(normalized.constData(), normalized.size(), text);
        paragraphs.Add(text);
    }
    text.clear();
    reading.FinishText(text); // a character the file cut short
    paragraphs.Add(text);
    paragraphs.Finish();
}

} // namespace text_stream
