/*
 * TConv moves chunks between a QIODevice and a buffer. On read it converts from the file's code
 * page, chosen by TConvState's code and PDos option, into the 1251 display code page, and on write
 * it converts back. The tests drive it over QBuffer-backed byte arrays. They check each code page,
 * the effect of PDos on DOS box characters, and that the state is consulted on every chunk. They
 * also check that unknown codes read unconverted and write nothing, and what reads return at the
 * end and on error.
 */
#include "codepage/tconv.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

QByteArray ReadThrough(const TConvState& state, const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    TConv conv(state);
    // The output is as long as the input, so one ReadChunk can return all of it; it is then cut to
    // the count returned.
    QByteArray out(bytes.size(), '\0');
    const qint64 n = conv.ReadChunk(stream, out.data(), out.size());
    out.resize(n);
    return out;
}

struct WriteResult {
    QByteArray written;
    QByteArray bufferAfter;
    qint64 returned;
};
WriteResult WriteThrough(const TConvState& state, const QByteArray& display) {
    QByteArray file;
    QBuffer stream(&file);
    stream.open(QIODevice::WriteOnly);
    TConv conv(state);
    // The copy lets the test check that WriteChunk leaves the caller's buffer in the display code
    // page after writing.
    QByteArray buffer = display;
    const qint64 n = conv.WriteChunk(stream, buffer.data(), buffer.size());
    return {file, buffer, n};
}

const QByteArray kYolka("\xA8\xEB\xEA\xE0"); // Ёлка in the display code page

TEST(TConv, ChoosesTheConverterByCodeAndOption) {
    const struct {
        int code;
        bool pdos;
        QByteArray file;
    } cases[] = {
        {rcDos, false, "\xF0\xAB\xAA\xA0"},
        {rcDos, true, "\xF0\xAB\xAA\xA0"},
        {rcWin, false, kYolka},
        {rcWin, true, kYolka},
        {rcKoi, false, "\xB3\xCC\xCB\xC1"},
        {rcMac, true, "\xDD\xEB\xEA\xE0"},
        {rcIso, false, "\xA1\xDB\xDA\xD0"},
        {rcRtf, false, kYolka},
    };
    for (const auto& c : cases) {
        const TConvState state{TRusCode(c.code), c.pdos};
        // RTF files are read as they are; every other code page reads back as Ёлка.
        EXPECT_EQ(ReadThrough(state, c.file), c.code == rcRtf ? c.file : kYolka) << c.code;
        const WriteResult w = WriteThrough(state, kYolka);
        EXPECT_EQ(w.written, c.file) << c.code;
        EXPECT_EQ(w.returned, 4);
        EXPECT_EQ(w.bufferAfter, kYolka) << "the buffer comes back in the display code page";
    }
}

TEST(TConv, PseudographicsOptionDecidesTheDosPair) {
    const QByteArray box("\xC9\xCD\xBB", 3); // ╔═╗
    EXPECT_EQ(ReadThrough({rcDos, false}, box), QByteArray("\xC9\xCD\xBB"));
    EXPECT_EQ(ReadThrough({rcDos, true}, box), QByteArray("+=+"));
}

TEST(TConv, StateIsReadAtEveryChunk) {
    TConvState state{rcDos, false};
    QByteArray file;
    QBuffer stream(&file);
    stream.open(QIODevice::WriteOnly);
    TConv conv(state);
    QByteArray a("\x95"), b("\x95"); // • in the display code page
    conv.WriteChunk(stream, a.data(), 1);
    // The converter sees this change even though it was built earlier, so TConv does not hold a
    // copy of the state.
    state.PDos = true;
    conv.WriteChunk(stream, b.data(), 1);
    EXPECT_EQ(file, QByteArray("\x95\xF9")); // unchanged without the option, ∙ with it
}

TEST(TConv, UnknownCodeReadsUnconvertedAndWritesNothing) {
    for (int code : {-1, kRusCodeCount, 100}) {
        const TConvState state{TRusCode(code), false};
        EXPECT_EQ(ReadThrough(state, kYolka), kYolka);
        const WriteResult w = WriteThrough(state, kYolka);
        EXPECT_EQ(w.returned, 0);
        EXPECT_TRUE(w.written.isEmpty());
        EXPECT_FALSE(TConv(state).CanWrite());
    }
}

TEST(TConv, ReadAtEndAndReadErrorAreReported) {
    QByteArray empty;
    QBuffer stream(&empty);
    stream.open(QIODevice::ReadOnly);
    TConvState state;
    TConv conv(state);
    char buffer[8];
    EXPECT_EQ(conv.ReadChunk(stream, buffer, 8), 0);
    QBuffer closed;
    // A QBuffer that was never opened cannot be read, which ReadChunk reports as a negative count.
    EXPECT_LT(conv.ReadChunk(closed, buffer, 8), 0);
}

} // namespace
