#pragma once

#include <QColor>
#include <QString>

// A colour as the settings keep it: 0x00BBGGRR.
using TColor = quint32;

inline QColor ColorFromTColor(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor TColorFromColor(const QColor& c) {
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Font style bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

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
