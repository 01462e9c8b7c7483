#include "codepage/line_breaks.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Feeds the input split at every given offset.
QByteArray Normalize(const QByteArray& in, QList<int> splits, const char* lineBreak = "|") {
    LineBreakNormalizer n(lineBreak);
    QByteArray out;
    int from = 0;
    splits.append(in.size());
    for (int at : splits) {
        n.Feed(in.constData() + from, at - from, out);
        from = at;
    }
    return out;
}

TEST(LineBreaks, EveryKindBecomesOneBreak) {
    const struct {
        QByteArray in, out;
    } cases[] = {
        {"a\r\nb", "a|b"},  {"a\rb", "a|b"},    {"a\nb", "a|b"},        {"a\n\rb", "a||b"},
        {"a\r\rb", "a||b"}, {"a\n\nb", "a||b"}, {"a\r\n\r\nb", "a||b"}, {"\r\n", "|"},
        {"", ""},           {"abc", "abc"},     {"a\r\n", "a|"},        {"\n\r\n\r", "|||"},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalize(c.in, {}), c.out) << c.in.toStdString();
}

TEST(LineBreaks, PairSplitBetweenChunksIsStillOneBreak) {
    const QByteArray in("ab\r\ncd\r\n\r\nef\rg");
    for (int split = 0; split <= in.size(); ++split)
        EXPECT_EQ(Normalize(in, {split}), "ab|cd||ef|g") << "split at " << split;
    EXPECT_EQ(Normalize("x\r\ny", {1, 2}), "x|y");    // the CR is a chunk of its own
    EXPECT_EQ(Normalize("x\r\ny", {2, 2, 2}), "x|y"); // empty chunks in between
}

TEST(LineBreaks, WritesTheGivenSequence) {
    EXPECT_EQ(Normalize("a\nb\rc\r\nd", {}, "\r\n"), "a\r\nb\r\nc\r\nd");
}

TEST(LineBreaks, NulBytesPassThrough) {
    const QByteArray in("a\0\nb\0", 5);
    EXPECT_EQ(Normalize(in, {2}), QByteArray("a\0|b\0", 5));
}

// The style of a file's breaks, fed whole and split at every place.
TEST(LineBreakCounter, TheStyleMostBreaksHave) {
    const struct {
        QByteArray in;
        std::optional<LineBreakStyle> style;
    } cases[] = {
        {"", std::nullopt},
        {"one line", std::nullopt},
        {"a\r\nb\r\n", LineBreakStyle::CrLf},
        {"a\nb\n", LineBreakStyle::Lf},
        {"a\rb\r", LineBreakStyle::Cr},
        {"a\r", LineBreakStyle::Cr},
        {"a\nb\nc\r\n", LineBreakStyle::Lf},
        {"a\r\nb\nc", LineBreakStyle::CrLf}, // a tie goes to CR LF
        {"a\n\r", LineBreakStyle::Lf},       // LF then CR: two breaks, not one
        {"\r\r\n", LineBreakStyle::CrLf},    // CR then CR LF
    };
    for (const auto& c : cases)
        for (qsizetype split = 0; split <= c.in.size(); ++split) {
            LineBreakCounter counter;
            counter.Feed(c.in.constData(), split);
            counter.Feed(c.in.constData() + split, c.in.size() - split);
            EXPECT_EQ(counter.Style(), c.style) << c.in.toStdString() << " split at " << split;
        }
    EXPECT_EQ(LineBreakName(LineBreakStyle::CrLf), "CR LF");
    EXPECT_EQ(LineBreakBytes(LineBreakStyle::Cr), QByteArrayView("\r"));
}

} // namespace
