#pragma once

#include <cstddef>
#include <cstdint>

// The statistics the code page detector weighs a reading by, generated from real Russian
// text by codepage/tools/make_detector_tables.py (codepage/detector_tables.cpp).
//
// Every character belongs to a class: the 33 Russian letters regardless of case (0…32, а…я
// with ё after е), then groups of other characters (space, line break, Latin, digits, kinds
// of punctuation, box drawing, foreign letters, and "other" last).
namespace detector {

inline constexpr int kLetterCount = 33;
inline constexpr int kClassCount = 65;
inline constexpr int kOtherClass = kClassCount - 1;
inline constexpr int kLineBreakClass = kLetterCount + 2;
// Set in a character's class byte when it is an upper-case letter.
inline constexpr std::uint8_t kUpperFlag = 0x80;

// The code pages that read one byte as one character, in the order of TRusCode.
inline constexpr int kSingleByteCount = 5;

struct ClassedChar {
    char16_t ch;
    std::uint8_t cls; // class index, with kUpperFlag for an upper-case letter
};
// Sorted by character: ASCII, the upper halves of the five code pages, Unicode Cyrillic.
extern const ClassedChar kClassedChars[];
extern const std::size_t kClassedCharCount;

// Cost in 1/16 bit of a class right after another (row: the previous class).
extern const std::uint8_t kPairCost[kClassCount][kClassCount];
// Cost of a letter's case ([0] lower, [1] upper) at a sentence start, after another
// non-letter, after a lower-case and after an upper-case letter.
inline constexpr int kCaseContextCount = 4;
extern const std::uint8_t kCaseCost[kCaseContextCount][2];
// The classes after which a sentence starts (a full stop), and those that keep a start (the
// spaces, line breaks, quotes and dashes that may come between it and the first letter).
extern const bool kStartsSentence[kClassCount];
extern const bool kKeepsSentenceStart[kClassCount];
// The characters of bytes 0x80…0xFF of each single-byte code page (0xFFFD: none).
extern const char16_t kUpperHalves[kSingleByteCount][128];

// The class byte of a character; characters no table names are "other".
std::uint8_t ClassOf(char32_t ch);

// A class with the case of a letter folded in: the class index, plus kClassCount for an
// upper-case letter. What a reading's characters are scored by.
inline constexpr int kCasedClassCount = kClassCount + kLetterCount;
inline constexpr int CasedClass(std::uint8_t cls) {
    return (cls & kUpperFlag) ? kClassCount + (cls & ~kUpperFlag) : cls;
}

// A reading is scored by a small machine: its state is the previous character's cased class
// and whether a sentence starts there; each character costs according to the state and moves
// it on. A text starts in kStartState (a sentence start, as after a line break).
inline constexpr int kStateCount = 2 * kCasedClassCount;
inline constexpr int kStartState = kCasedClassCount + kLineBreakClass;

struct Step {
    std::uint16_t cost; // in 1/16 bit
    std::uint8_t next;  // the state after this character
};
static_assert(kStateCount <= 256);

// kStateCount rows of kCasedClassCount steps, built on first use.
const Step* ScoringSteps();
inline const Step& StepOf(const Step* steps, int state, int casedClass) {
    return steps[state * kCasedClassCount + casedClass];
}

} // namespace detector
