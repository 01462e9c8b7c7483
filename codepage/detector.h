#pragma once

#include <QByteArrayView>

#include <vector>

// Which code page a file's bytes are in. Each reading the program offers (the five single-byte
// code pages and UTF-8) is weighed by how much its text looks like Russian (letter pairs and
// letter case, from real Russian text); RTF is known by its header. Only the first
// kDetectLimit bytes are looked at.
namespace detector {

inline constexpr qsizetype kDetectLimit = 64 * 1024;

// Below this confidence the best reading is only a guess.
inline constexpr double kConfident = 0.5;

struct ReadingScore {
    int code;           // TRusCode
    double bitsPerChar; // how unlike Russian the reading is: lower is better
    double confidence;  // 0…1: how sure the detector is that this reading is the text
};

struct Detection {
    std::vector<ReadingScore> ranked; // best first; every reading the detector knows
    // The bytes hold a Russian letter in some reading (so a choice matters at all).
    bool hasCyrillic = false;

    int best() const { return ranked.front().code; }
    double confidence() const { return ranked.front().confidence; }
    bool confident() const { return confidence() >= kConfident; }
};

Detection DetectCodePage(QByteArrayView bytes);

// Whether the bytes begin as an RTF file does ("{\rtf", blanks allowed before it).
bool LooksLikeRtf(QByteArrayView bytes);

} // namespace detector
