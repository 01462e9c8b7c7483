#include "view/held_key.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

// F2 as the window system delivers it: at a moment, marked as a repeat or not.
bool Releases(HeldKey& key, quint64 at, bool markedRepeat = false) {
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier, QString(), markedRepeat);
    e.setTimestamp(at);
    return key.Releases(e);
}
bool BeginsHold(const HeldKey& key, quint64 at, bool markedRepeat = false) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier, QString(), markedRepeat);
    e.setTimestamp(at);
    return key.BeginsHold(e);
}

// A release then a press: whether the release lets the key go, whether the press begins a hold.
TEST(HeldKey, RepeatsAreToldFromLettingGo) {
    const struct {
        const char* what;
        quint64 releasedAt, pressedAt;
        bool marked;
        bool releases, begins;
    } cases[] = {
        {"a repeat the toolkit marked", 500, 500, true, false, false},
        {"a repeat it did not mark: one moment", 540, 540, false, true, false},
        {"let go, pressed again later", 600, 700, false, true, true},
        {"events made up in the program carry no moment", 0, 0, false, true, true},
    };
    for (const auto& c : cases) {
        HeldKey key;
        EXPECT_TRUE(BeginsHold(key, 100)) << c.what;
        EXPECT_EQ(Releases(key, c.releasedAt, c.marked), c.releases) << c.what;
        EXPECT_EQ(BeginsHold(key, c.pressedAt, c.marked), c.begins) << c.what;
    }
}

} // namespace
