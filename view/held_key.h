#pragma once

#include <QtGlobal>

class QKeyEvent;

// Whether a key that starts a mode is still held. Holding a key on X11 repeats it as pairs of
// a release and a press that carry one timestamp. The toolkit marks a pair as a repeat only when
// the press is already queued behind the release, so now and then a repeat arrives looking like
// a real release and a new press. A release followed by a press of the same moment is a repeat
// all the same: the key was never let go.
class HeldKey {
public:
    // A release of the key: true when the key is really let go (as far as can be told now).
    bool Releases(const QKeyEvent& release);
    // A press of the key: true when it begins a new hold, false when it repeats a held key.
    bool BeginsHold(const QKeyEvent& press) const;

private:
    quint64 releasedAt_ = 0; // the timestamp of the last release taken as real; 0 none
};
