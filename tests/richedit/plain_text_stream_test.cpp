/*
 * Loads bytes through plain_text_stream::Load and saves a TPlainText through
 * plain_text_stream::Save, checking line-break handling, byte-for-byte round trips, surrogate
 * pairs split across pieces, and the exceptions thrown when reading or writing fails. Each fixture
 * helper builds a fresh TConv from the shared `state` member, so a test sets the TConvState fields
 * first and then calls Load or Save.
 */
#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/plain_text.h"
#include "richedit/text_stream.h"
#include "stream_devices.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

class PlainTextStreamTest : public ::testing::Test {
protected:
    // The bytes are copied because QBuffer needs a modifiable array to work on, even when it is
    // only read.
    TPlainText Load(const QByteArray& bytes) {
        QByteArray data = bytes;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TConv conv(state);
        return plain_text_stream::Load(stream, conv);
    }
    QByteArray Save(const TPlainText& text) {
        QByteArray data;
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        TConv conv(state);
        plain_text_stream::Save(text, stream, conv);
        return data;
    }
    static TPlainText Of(const QString& chars) {
        TPlainText::Builder builder;
        builder.Append(chars);
        return builder.Finish();
    }

    TConvState state;
};

// LF, CR and CR LF each become one '\n', while "\n\r" is two breaks with an empty line between
// them, and the trailing CR opens a last empty line, so there are 7 lines. With Breaks as
// constructed, Save writes CR LF; after Breaks is set to Lf, it writes LF.
TEST_F(PlainTextStreamTest, EveryLineBreakIsOneLineBreakOfTheText) {
    state.CurrentCode = rcWin;
    const TPlainText text = Load("one\ntwo\rthree\r\nfour\n\rfive\r");
    EXPECT_EQ(text.Text(), "one\ntwo\nthree\nfour\n\nfive\n");
    EXPECT_EQ(text.LineCount(), 7);
    EXPECT_EQ(Save(text), "one\r\ntwo\r\nthree\r\nfour\r\n\r\nfive\r\n");
    state.Breaks = LineBreakStyle::Lf;
    EXPECT_EQ(Save(text), "one\ntwo\nthree\nfour\n\nfive\n");
}

TEST_F(PlainTextStreamTest, KoiFileComesBackByteForByte) {
    state.CurrentCode = rcKoi;
    QByteArray file;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') file.append(char(b));
    file += "\r\nline two\r\n\r\n";
    // Each copy of `file` holds three line breaks, so 1000 copies give 3000 breaks and 3001 lines.
    const QByteArray big = file.repeated(1000); // several chunks and pieces
    const TPlainText text = Load(big);
    EXPECT_GT(text.PieceCount(), 2);
    EXPECT_EQ(text.LineCount(), 3001);
    EXPECT_EQ(Save(text), big);
}

// A surrogate pair that a piece boundary splits is still one character in the file.
TEST_F(PlainTextStreamTest, CharacterAcrossPiecesIsWrittenWhole) {
    state.CurrentCode = rcUtf8;
    // 65535 'a' followed by the pair puts the high surrogate at index 65535, the last slot of
    // piece 0, and the low surrogate at the head of the next piece. The text ends in a lone high
    // surrogate, which the expected bytes show written as "?", and "b\n" is saved as "b\r\n".
    const QString chars = QString(65535, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b\n" +
                          QString(65535, u'c') + QChar(0xD83D);
    const TPlainText text = Of(chars);
    ASSERT_EQ(text.Piece(0).size(), 65536) << "the pair is split between the pieces";
    const QByteArray saved = Save(text);
    EXPECT_EQ(saved,
              QByteArray(65535, 'a') + "\xF0\x9F\x98\x80" + "b\r\n" + QByteArray(65535, 'c') + "?");
}

TEST_F(PlainTextStreamTest, ReadErrorIsAFailedLoad) {
    QByteArray plain;
    // Lines are added until the data spans at least three chunks, so failures can land in the
    // first chunk, between chunks and at the end.
    for (int line = 0; plain.size() < 3 * text_stream::kChunkSize; ++line)
        plain += "\xf3\xf2\xf0\xee " + QByteArray::number(line) + "\r\n";
    const struct {
        const char* what;
        qint64 failAt;
        qint64 piece;
    } cases[] = {
        {"at the first byte", 0, text_stream::kChunkSize},
        {"inside the first chunk", 1000, text_stream::kChunkSize},
        {"after two whole chunks", 2 * text_stream::kChunkSize, 4096},
        {"one byte before the end", plain.size() - 1, 100000},
    };
    for (const auto& c : cases) {
        state.CurrentCode = rcWin;
        TConv conv(state);
        FailingSource source(plain, c.failAt, c.piece);
        EXPECT_THROW(plain_text_stream::Load(source, conv), EStreamReadError) << c.what;
        // The same data with its fail point past the end loads completely. The expected length
        // counts one character per byte, with each CR LF pair folded into one break.
        FailingSource whole(plain, plain.size() + 1, c.piece);
        EXPECT_EQ(plain_text_stream::Load(whole, conv).Length(), plain.size() - plain.count("\r\n"))
            << c.what;
    }
}

TEST_F(PlainTextStreamTest, ShortWriteIsAnError) {
    state.CurrentCode = rcDos;
    TConv conv(state);
    // The text of 200000 characters is larger than the 100000 the device accepts, so Save must
    // report the short write.
    FullDisk disk(100000);
    EXPECT_THROW(plain_text_stream::Save(Of(QString(200000, u'ж')), disk, conv), EStreamError);
}

TEST_F(PlainTextStreamTest, UnknownCodeRefusesToSave) {
    // Save is expected to reject this code value, and it throws before writing anything, so `data`
    // stays empty.
    state.CurrentCode = TRusCode(9);
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::WriteOnly);
    TConv conv(state);
    EXPECT_THROW(plain_text_stream::Save(Of("text"), stream, conv), EStreamError);
    EXPECT_TRUE(data.isEmpty());
}

} // namespace
