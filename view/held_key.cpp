#include "view/held_key.h"

#include <QKeyEvent>

bool HeldKey::Releases(const QKeyEvent& release) {
    if (release.isAutoRepeat()) return false;
    releasedAt_ = release.timestamp();
    return true;
}

// Events made up inside the program carry no time (0); only events of the window system can
// be paired by their moment.
bool HeldKey::BeginsHold(const QKeyEvent& press) const {
    if (press.isAutoRepeat()) return false;
    return press.timestamp() == 0 || press.timestamp() != releasedAt_;
}
