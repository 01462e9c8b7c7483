// The text control's format range: its pages are the document's own, and a call without a
// request lets go of them.
#include "richedit/trichedit.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

namespace {

TEST(TRichEditFormatRange, PagesTheControlsTextAndReleases) {
    TRichEdit edit;
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << QString("Строка %1").arg(i);
    edit.SetText(lines.join('\n'));
    const QRect body(449, 567, 4015, 5717);
    std::vector<int> starts{0};
    for (;;) {
        QPicture page;
        QPainter painter(&page);
        const TFormatRange range{&painter, body, 600, starts.back()};
        const int next = edit.FormatRange(&range);
        painter.end();
        ASSERT_GT(next, starts.back());
        if (next >= edit.GetTextLen()) break;
        starts.push_back(next);
    }
    EXPECT_EQ(edit.FormatRange(nullptr), 0);
    EXPECT_GE(starts.size(), 3u);
    // Pages begin at whole lines, and formatting leaves the text and its modified flag alone.
    for (int start : starts) EXPECT_TRUE(edit.Text().mid(start).startsWith("Строка"));
    EXPECT_FALSE(edit.Modified());
    EXPECT_EQ(edit.Text(), lines.join('\n'));
}

} // namespace
