/*
 * Checks that streaming a plain text straight to RTF with text_stream::ConvertPlainToRtf gives
 * exactly the bytes that come from loading the same text into a QTextDocument and writing it with
 * WriteRtf. The comparison runs across code pages, line-break kinds, chunk borders and two fonts.
 * Cases() supplies the inputs, ThroughDocument and Streamed run the two paths, each with its own
 * TConv objects over QBuffer devices, and Around shows where the outputs part. The other tests pin
 * down one RTF output byte for byte and check that a failing source or a short-writing sink makes
 * the conversion throw.
 */
#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/plain_rtf_writer.h"
#include "richedit/rtf_writer.h"
#include "richedit/text_stream.h"
#include "stream_devices.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QTextDocument>

namespace {

using text_stream::kChunkSize;

// The size is set as a fraction, so the 12.5-point font reaches the writers without rounding.
QFont FontOf(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

QByteArray Utf8(const char* text) { return QString::fromUtf8(text).toUtf8(); }

// The window's way: the text loaded into a document, the document written as RTF.
QByteArray ThroughDocument(const QByteArray& bytes, const TConvState& state, const QFont& font) {
    QTextDocument document;
    // The font must be set before loading, since WriteRtf is given only the document and takes its
    // font from there.
    document.setDefaultFont(font);
    // QBuffer needs a non-const QByteArray pointer, so the const input is copied first.
    QByteArray data = bytes;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    TConv reading(state);
    text_stream::LoadPlainText(document, in, reading);
    return WriteRtf(document);
}

// The converter's way: the text streamed to RTF.
QByteArray Streamed(const QByteArray& bytes, const TConvState& state, const QFont& font) {
    QByteArray data = bytes, rtf;
    QBuffer in(&data), out(&rtf);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    // The writing side switches to rcRtf but keeps the reader's PDos flag, so both paths handle
    // pseudographics alike.
    const TConvState rtfState{rcRtf, state.PDos};
    TConv reading(state), writing(rtfState);
    text_stream::ConvertPlainToRtf(in, reading, out, writing, font);
    return rtf;
}

// Lines of every length up to a few hundred, so that breaks fall on every side of a chunk
// border somewhere.
QByteArray ManyLines(qsizetype size, const QByteArray& lineBreak) {
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += QByteArray((line * 37) % 301, char('a' + line % 26)) + "\xC6\xE8 {\\}" + lineBreak;
    return text;
}

// A stretch of RTF around a byte, its line breaks shown.
std::string Around(const QByteArray& rtf, qsizetype at) {
    // This takes up to 40 bytes before the offset, clamped at the start, and up to 40 after it;
    // mid stops at the end of the array.
    QByteArray part = rtf.mid(qMax<qsizetype>(0, at - 40), 80);
    return part.replace("\r", "<CR>").replace("\n", "<LF>").toStdString();
}

struct Case {
    const char* what;
    TRusCode code;
    QByteArray bytes;
    // This is passed as the second field of TConvState for its case.
    bool pdos = false;
};

std::vector<Case> Cases() {
    // The byte appended after this run sits at index kChunkSize-1, the last byte of the first
    // chunk, and the byte after that starts the second chunk.
    const QByteArray justBeforeBorder(kChunkSize - 1, 'x');
    return {
        {"empty", rcWin, ""},
        {"one line", rcWin, "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"CR LF, trailing break", rcWin, "one\r\ntwo\r\n"},
        {"LF, no trailing break", rcWin, "one\ntwo"},
        {"CR, trailing break", rcWin, "one\rtwo\r"},
        {"only breaks of every kind", rcWin, "\r\n\n\r\r\n\n"},
        {"LF CR is two breaks", rcWin, "a\n\rb"},
        {"tabs, braces and backslashes", rcWin, "\ta\t{b}\\c\\ \\par}{\t\r\n\\"},
        {"spaces at both ends", rcWin, "  a  \r\n "},
        {"Cyrillic in 866", rcDos, "\xF0\xAB\xAA\xA0 \xF1\xA6\r\n"},
        {"Cyrillic in 1251", rcWin, "\xA8\xEB\xEA\xE0 \xB8\xE6\r\n"},
        {"Cyrillic in KOI-8R with its Ё", rcKoi, "\xB3\xCC\xCB\xC1 \xA3\xD6\r\n\xB3"},
        {"Cyrillic in Macintosh", rcMac, "\xDD\xEB\xEA\xE0 \xDE\xE6\r\n"},
        {"Cyrillic in ISO 8859-5", rcIso, "\xA1\xDB\xDA\xD0 \xF1\xD6\r\n"},
        {"866 pseudographics", rcDos, "\xC9\xCD\xBB\r\n\xBA\xB0\xB1\xB2\xDB\xBA\r\n\xC8\xCD\xBC"},
        {"866 pseudographics as look-alikes", rcDos, "\xC9\xCD\xBB\r\n\xBA\xB0\xDB\xBA", true},
        {"every byte of 1251 but the breaks", rcWin,
         [] {
             // This builds the 253 byte values from 1 to 255, leaving out CR and LF; NUL has a
             // case of its own.
             QByteArray all;
             for (int b = 1; b < 256; ++b)
                 if (b != '\r' && b != '\n') all += char(b);
             return all;
         }()},
        {"NUL inside and alone on a line", rcWin, QByteArray("a\0b\r\n\0\r\n", 9)},
        {"UTF-8 outside the plane and without a 1251 byte", rcUtf8, Utf8("Ж 😀 中 € ё\r\n𝄞")},
        {"UTF-8 with a mark", rcUtf8, Utf8("\xEF\xBB\xBFЁлка")},
        {"UTF-8 separators and frame marks", rcUtf8,
         Utf8("a\u2028b\u2029c\uFDD0d\uFDD1e\uFFFCf\u00ADg")},
        {"UTF-8 separator alone and last", rcUtf8, Utf8("\u2029\u2029")},
        {"UTF-8 bad byte and a character cut short", rcUtf8, "a\xFF b\r\nc\xE2\x82"},
        {"a line over many chunks", rcKoi, QByteArray(5 * kChunkSize + 17, '\xC1')},
        {"a break on the chunk border", rcWin, justBeforeBorder + "\n" + "y"},
        {"CR LF split by the chunk border", rcWin, justBeforeBorder + "\r\ny\r\n"},
        {"CR LF just after the chunk border", rcWin, justBeforeBorder + "z\r\ny"},
        {"UTF-8 character split by the chunk border", rcUtf8, justBeforeBorder + Utf8("Ж\r\n")},
        {"UTF-8 surrogate pair split by the chunk border", rcUtf8,
         QByteArray(kChunkSize - 2, 'x') + Utf8("😀😀")},
        {"many lines, CR LF", rcWin, ManyLines(3 * kChunkSize, "\r\n")},
        {"many lines, LF, through KOI-8R", rcKoi, ManyLines(3 * kChunkSize, "\n")},
    };
}

// The streamed RTF is the document's RTF byte for byte, whatever the text and its code page.
TEST(PlainRtfWriter, SameBytesAsTheDocumentWriter) {
    const QFont fonts[] = {FontOf("Courier New", 10),
                           FontOf(QString::fromUtf8("Шрифт {№1}"), 12.5)};
    for (const QFont& font : fonts) {
        for (const Case& c : Cases()) {
            const TConvState state{c.code, c.pdos};
            const QByteArray expected = ThroughDocument(c.bytes, state, font);
            const QByteArray streamed = Streamed(c.bytes, state, font);
            // Even an empty text gives a non-empty document RTF, so an empty expectation means the
            // reference path failed, and the loop stops there.
            ASSERT_FALSE(expected.isEmpty()) << c.what;
            if (streamed == expected) continue;
            qsizetype at = 0;
            // This ends at the first differing byte; if one output is a prefix of the other, it
            // ends at the shorter length.
            while (at < streamed.size() && at < expected.size() && streamed[at] == expected[at])
                ++at;
            ADD_FAILURE() << c.what << ", " << font.family().toStdString() << ": differs at byte "
                          << at << " of " << expected.size() << "\n  expected …"
                          << Around(expected, at) << "\n  streamed …" << Around(streamed, at);
        }
    }
}

// What a reader of the file sees, spelled out once: the editor's font, one run per paragraph,
// the letters as \uN with their 1251 byte, and an empty last paragraph after a final break.
TEST(PlainRtfWriter, WritesTheParagraphsAsWordPadDoes) {
    // The input ends in two breaks, so the output has the text paragraph, then one "\pard\par" for
    // the empty line between the breaks and one for the empty paragraph after the last break.
    EXPECT_EQ(Streamed("\xB3\xC5\t{\\}\r\n\r\n", {rcKoi, false}, FontOf("Courier New", 10)),
              QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil"
                         "\\fcharset204 Courier New;}}\r\n{\\colortbl ;}\r\n\\viewkind4\\uc1"
                         "\\pard\\plain\\f0\\fs20 \\u1025\\'a8\\u1077\\'e5\\tab \\{\\\\\\}\\par\r\n"
                         "\\pard\\par\r\n\\pard\\par\r\n}\r\n"));
}

// The output gets the text as it is read, so a read error leaves only a part of it there:
// the caller is told, and the file writer never puts that part in place of a file.
TEST(PlainRtfWriter, ReadErrorStopsTheOutputPartWay) {
    const QByteArray text = ManyLines(4 * kChunkSize, "\r\n");
    // The three failure points are the first read, a point inside the first chunk, and a point
    // past the second chunk border.
    for (const qint64 failAt : {qint64(0), qint64(1000), 2 * kChunkSize + 5}) {
        FailingSource source(text, failAt, kChunkSize);
        QByteArray rtf;
        QBuffer sink(&rtf);
        sink.open(QIODevice::WriteOnly);
        const TConvState winState{rcWin, false}, rtfState{rcRtf, false};
        TConv reading(winState), writing(rtfState);
        EXPECT_THROW(text_stream::ConvertPlainToRtf(source, reading, sink, writing,
                                                    FontOf("Courier New", 10)),
                     EStreamReadError)
            << failAt;
        EXPECT_FALSE(rtf.endsWith("}\r\n")) << failAt << ": the RTF is never closed";
        // Only the last failure point comes after a whole chunk has been read, so only there must
        // the RTF header already have been written.
        if (failAt > kChunkSize) {
            EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << "written before the whole text was read";
        }
    }
}

TEST(PlainRtfWriter, ShortWriteIsAnError) {
    QByteArray data = ManyLines(2 * kChunkSize, "\r\n");
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    FullDisk disk(100000);
    const TConvState winState{rcWin, false}, rtfState{rcRtf, false};
    TConv reading(winState), writing(rtfState);
    // A sink that takes fewer bytes than it is given must end the conversion with an exception
    // rather than a normal return.
    EXPECT_THROW(
        text_stream::ConvertPlainToRtf(in, reading, disk, writing, FontOf("Courier New", 10)),
        EStreamError);
}

} // namespace
