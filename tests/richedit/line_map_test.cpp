/*
 * Checks LineMap's mapping between character positions and lines of a QTextDocument. Without
 * wrapping each paragraph is one line; with wrapping each laid-out display line counts as one.
 * Out-of-range positions clamp to the first or last line, while Start of a line that does not
 * exist gives -1.
 */
#include "richedit/line_map.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace {

TEST(LineMap, ParagraphsAreLinesWithoutWrapping) {
    QTextDocument doc;
    QTextCursor(&doc).insertText("first\n\nthird line");
    const LineMap lines(doc, false);
    EXPECT_EQ(lines.Count(), 3);
    const struct {
        int position, line;
    } positions[] = {{0, 0}, {5, 0}, {6, 1}, {7, 2}, {17, 2}, {500, 2}, {-3, 0}};
    for (auto p : positions) EXPECT_EQ(lines.LineOf(p.position), p.line) << p.position;
    EXPECT_EQ(lines.Start(0), 0);
    EXPECT_EQ(lines.Start(1), 6);
    EXPECT_EQ(lines.Start(2), 7);
    EXPECT_EQ(lines.Start(3), -1);
    EXPECT_EQ(lines.Start(-1), -1);
    EXPECT_EQ(lines.Length(2), 10);
    EXPECT_EQ(lines.Length(1), 0);
    EXPECT_EQ(lines.Text(2), "third line");
    EXPECT_EQ(lines.Text(7), "");
}

TEST(LineMap, EmptyDocumentHasOneEmptyLine) {
    QTextDocument doc;
    const LineMap lines(doc, false);
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.LineOf(0), 0);
    EXPECT_EQ(lines.Start(0), 0);
    EXPECT_EQ(lines.Length(0), 0);
}

TEST(LineMap, WrappedParagraphHasSeveralDisplayLines) {
    QTextDocument doc;
    // A width of 120 makes the ten-word paragraph wrap while "short" and "end" stay single lines.
    doc.setTextWidth(120);
    QTextCursor(&doc).insertText("short\naaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj\nend");
    const LineMap lines(doc, true);
    const int count = lines.Count();
    ASSERT_GT(count, 4) << "the long paragraph wraps";
    EXPECT_EQ(lines.LineOf(0), 0);
    EXPECT_EQ(lines.LineOf(6), 1);
    EXPECT_TRUE(lines.Text(1).startsWith("aaaa"));
    EXPECT_EQ(lines.Text(count - 1), "end");
    EXPECT_EQ(lines.LineOf(doc.characterCount() - 1), count - 1);
    // Every display line starts where the text says and the lines tile the paragraph.
    QString joined;
    // The first and last lines are skipped so that only the wrapped paragraph's pieces are joined.
    // Rebuilding it exactly proves there are no gaps, overlaps or included breaks.
    for (int l = 1; l < count - 1; ++l) {
        EXPECT_EQ(lines.LineOf(lines.Start(l)), l);
        joined += doc.toPlainText().mid(lines.Start(l), lines.Length(l));
    }
    EXPECT_EQ(joined, "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj");
}

} // namespace
