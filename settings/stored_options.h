#pragma once

#include "core/font_attributes.h"

#include <QRect>

#include <optional>

// The appearance and placement kept under Options, read as start-up applies it: as one set,
// with the built-in defaults taking the place of the whole set when a value cannot be read.
struct Appearance {
    std::optional<QString> fontName; // none: the face name stays as it is
    TFontAttributes font;
    TColor background = 0;
    int code = 0;
    bool windowed = false; // false: maximised
    QRect placement;       // windowed only
    bool kbdPara = false;
    bool pdos = false;
};

// The built-in defaults: MS-DOS, maximised, Courier New 9 pt silver on dark blue.
Appearance DefaultAppearance();

struct StoredOptions {
    bool keyExists = false;
    bool failed = false;      // a value could not be read: the defaults apply
    Appearance appearance;    // when !failed
    std::optional<bool> wrap; // Wrap, when read (it stays even after a later failure)
    bool reachedHintWrap = false;
    std::optional<bool> alignButtons; // AButt as applied: shown or not; none when not reached
};

StoredOptions ReadStoredOptions();
