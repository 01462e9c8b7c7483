#pragma once

#include <QString>

// A character's look-alike of plainer characters: «» → "", — → -, … → ..., № → N, accented
// letters without their accents. Empty when there is none; a character that is best left out
// (a soft hyphen, a zero-width space) has a look-alike of its own, also empty: `found` tells
// the two apart.
struct LookAlike {
    bool found = false;
    QString text;
};

LookAlike LookAlikeOf(char32_t ch);
