#pragma once

#include "core/shared_types.h"

#include <QString>

// The character set that Russian texts carry in their font (written into RTF).
inline constexpr int kRussianCharset = 204;

// A font as the text control and the settings describe it: face, size in points, colour,
// character set and style bits.
struct TFontAttributes {
    QString Name = QStringLiteral("Courier New");
    int Size = 10; // points
    TColor Color = 0;
    int Charset = kRussianCharset;
    int Style = 0; // TFontStyle bits

    bool operator==(const TFontAttributes&) const = default;
};
