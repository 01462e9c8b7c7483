#pragma once

#include <QByteArray>

#include <cstdint>

// A Russian-looking text in the display code page: words of Cyrillic letters with some
// Latin, digits and punctuation, lines of about 70 characters ending in CR LF.
inline QByteArray SampleDisplayText(qsizetype size) {
    QByteArray text;
    text.reserve(size + 128);
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    qsizetype lineLength = 0;
    while (text.size() < size) {
        const int wordLength = 2 + int(next() >> 28) % 9;
        const bool latin = (next() >> 24) % 16 == 0;
        for (int i = 0; i < wordLength; ++i)
            text.append(latin ? char('a' + (next() >> 20) % 26) : char(0xC0 + (next() >> 20) % 64));
        lineLength += wordLength + 1;
        if (lineLength > 70) {
            text.append("\r\n");
            lineLength = 0;
        } else {
            text.append((next() >> 26) % 8 == 0 ? ", " : " ");
        }
    }
    text.resize(size);
    return text;
}
