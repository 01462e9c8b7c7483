#pragma once

#include "core/font_attributes.h"

#include <QString>

#include <array>
#include <optional>

// A saved screen: the text's font and colours and whether the window was a normal one.
struct SavedScreen {
    TFontAttributes font;
    TColor background = 0;
    bool normalWindow = false;
};

// The five saved screens under Screens, and the default one at index 0.
class SavedScreens {
public:
    static constexpr int kSlots = 5;

    SavedScreens();

    // Reads slots 1 … 5 afresh; a slot counts only with all seven of its values (one of the
    // wrong type leaves it out). Returns which slots are offered.
    std::array<bool, kSlots + 1> Read();
    // Whether slot n (1 … 5) holds a saved screen now, in the store.
    static bool IsStored(int n);
    // Writes slot n (1 … 5). Throws ERegistryException.
    static void Store(int n, const SavedScreen& screen);

    const SavedScreen& Screen(int index) const { return screens_[size_t(index)]; }

private:
    std::array<SavedScreen, kSlots + 1> screens_;
};
