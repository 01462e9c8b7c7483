#pragma once

#include "codepage/shared_types.h"

#include <QColor>
#include <QString>

inline QColor ColorFromTColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline TColor TColorFromColor(const QColor& c) { return MakeTColor(c.red(), c.green(), c.blue()); }

// The character set that Russian texts carry in their font (written into RTF).
inline constexpr int kRussianCharset = 204;

// A font as the text control and the settings describe it.
struct TFontSpec {
    QString Name = QStringLiteral("Courier New");
    int Size = 10; // points
    TColor Color = 0;
    int Charset = kRussianCharset;
    int Style = 0; // TFontStyle bits

    bool operator==(const TFontSpec&) const = default;
};
