#pragma once

#include "codepage/look_alikes.h"

#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <vector>

// Which characters a file in a code page keeps: a character written into it reads back as
// itself, here and in any other program that knows the code page. A code page of one byte a
// character keeps a character when the program's converters write it to the byte that means
// it in that code page and read that byte back as the same character; UTF-8 keeps everything
// but U+FFFD (which stands for bytes that could not be read) and a surrogate without its
// pair; RTF keeps everything.
class CodePageFit {
public:
    // `brought`: the display bytes of a file read in this same code page. They come back as
    // they were read whatever the code page's table says (a box-drawing sign of 866 is shown
    // as a letter of 1251 and saved as the same byte), so they count as kept.
    CodePageFit(int code, bool pdos, const std::bitset<256>& brought = {});

    bool Holds(char32_t ch) const;
    int Code() const { return code_; }

private:
    int code_;
    std::array<bool, 256> keeps_{}; // display byte → kept (code pages of one byte a character)
};

// The characters of a text that a code page does not keep. Line and paragraph breaks and
// embedded objects are not characters of the plain text and are left out.
struct Unholdable {
    static constexpr int kShown = 8;
    qsizetype count = 0;            // every occurrence
    qsizetype distinct = 0;         // different characters
    qsizetype firstPosition = -1;   // of the first, in UTF-16 units of the text
    std::vector<char32_t> firstFew; // distinct, in the order they first appear, at most kShown
    bool anyLookAlike = false;      // one of them at least has a look-alike the code page keeps

    bool Any() const { return count > 0; }
};
Unholdable FindUnholdable(QStringView text, const CodePageFit& fit);

// What a save puts in place of a character the code page does not keep.
enum class Replacement {
    LookAlikes,    // its look-alike where the code page keeps one, "?" otherwise
    QuestionMarks, // "?"
};

struct Substitution {
    CodePageFit fit;
    Replacement with = Replacement::QuestionMarks;

    // Whether the characters hold one the code page does not keep.
    bool Needed(QStringView text) const;
    // Appends the characters with those the code page does not keep replaced.
    void Apply(QStringView text, QString& out) const;
};

// The look-alike the code page keeps, if the character has one (found is false otherwise).
LookAlike LookAlikeIn(char32_t ch, const CodePageFit& fit);
