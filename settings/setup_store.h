#pragma once

#include "core/font_attributes.h"

#include <functional>

// What the settings dialog's appearance and printing tabs read from the store and write to it.

// The document window as the dialog sees it: what is saved as the start-up look, and what the
// controls fall back on when the store has no value.
struct WindowLook {
    TFontAttributes font;
    TColor background = 0;
    int code = 0;              // the window's code page
    bool normalWindow = false; // neither maximised nor minimised
    bool wrapDown = false;     // the wrap button
    bool kbdPara = false;
    bool pdos = false;
};

// The appearance tab's controls.
struct AppearanceChoice {
    int code = 0;   // RadioGroup1: 0 … 5
    int window = 0; // RadioGroup2: 0 full screen, 1 windowed
    bool wrap = false;
    bool kbdPara = false;
    bool pdos = false;
    bool alignButtons = true;
    bool operator==(const AppearanceChoice&) const = default;
};

// The printing tab's controls.
struct PageChoice {
    bool printN = true;
    bool firstPageN = false;
    int beginN = 1;
    int position = 1; // 0 top, 1 bottom
    int allign = 1;   // 0 left, 1 centre, 2 right
    bool topBorder = false;
    bool bottomBorder = false;
    bool leftBorder = false;
    bool rightBorder = false;
    bool blackWhite = false;
    bool operator==(const PageChoice&) const = default;
};

inline constexpr int kFirstPageMin = 1;
inline constexpr int kFirstPageMax = 100000000;

// Options value by value, each missing one taken from the window (the alignment buttons:
// shown). A switch is on only when stored as 1. Throws ERegistryException for a value of
// another type.
AppearanceChoice LoadAppearanceChoice(const WindowLook& window);

// Pages value by value, each missing one at the dialog's default (numbering on, from 1, at
// the bottom in the centre, no borders, colour). Throws ERegistryException as above.
PageChoice LoadPageChoice();

// What Save reports as it goes, so the window follows at once.
struct AppearanceWritten {
    std::function<void(bool)> kbdPara;      // after KbdPara is written
    std::function<void(bool)> pdos;         // after PDos is written
    std::function<void(bool)> alignButtons; // after AButt is written
};

// The appearance Save: Font … AButt in this order, the placement 3, 3, 681, 321 when any of
// its four values is missing, and no File1 … File5 or File1Kod … File5Kod left in Options.
// Throws ERegistryException where the store refuses; what was written before stays.
void SaveAppearance(const WindowLook& window, const AppearanceChoice& choice,
                    const AppearanceWritten& written = {});

// The appearance Clear: deletes the eight look values (font, colours, code page, view mode)
// when Options exists; the switches and the placement stay.
void ClearAppearance();

// The printing Save: Pages written whole, created when missing.
void SavePageChoice(const PageChoice& choice);
