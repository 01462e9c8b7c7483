/*
 * Converts a font style bitmask to and from its three-character settings text, with kOrder giving
 * each position's bit.
 */
#include "settings/stored_values.h"

namespace {
constexpr TFontStyle kOrder[3] = {fsBold, fsItalic, fsUnderline};
}

QString StyleToStr(int style) {
    QString text;
    for (TFontStyle bit : kOrder) text += (style & bit) ? u'1' : u'0';
    return text;
}

// Example: "1x1" gives bold and underline, because only the character '1' sets a bit.
int StrToStyle(const QString& text) {
    int style = 0;
    for (int i = 0; i < 3 && i < text.size(); ++i)
        if (text[i] == u'1') style |= kOrder[i];
    return style;
}
