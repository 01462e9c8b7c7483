#include "codepage/look_alikes.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    char32_t ch;
    const char16_t* text;
};

// Sorted by character.
constexpr Entry kTable[] = {
    {0x00A0, u" "},   // no-break space
    {0x00A6, u"|"},   // broken bar
    {0x00A9, u"(c)"}, // copyright
    {0x00AB, u"\""},  // «
    {0x00AD, u""},    // soft hyphen
    {0x00AE, u"(R)"}, // registered
    {0x00B1, u"+-"},  // plus-minus
    {0x00B7, u"."},   // middle dot
    {0x00BB, u"\""},  // »
    {0x00D7, u"x"},   // multiplication
    {0x00F7, u":"},   // division
    {0x0401, u"Е"},   // Ё, for a code page without it
    {0x0403, u"Г"},   // Ѓ
    {0x0405, u"S"},   // Ѕ
    {0x0406, u"I"},   // І
    {0x0407, u"I"},   // Ї
    {0x0408, u"J"},   // Ј
    {0x040C, u"К"},   // Ќ
    {0x040E, u"У"},   // Ў
    {0x0451, u"е"},   // ё
    {0x0453, u"г"},   // ѓ
    {0x0455, u"s"},   // ѕ
    {0x0456, u"i"},   // і
    {0x0457, u"i"},   // ї
    {0x0458, u"j"},   // ј
    {0x045C, u"к"},   // ќ
    {0x045E, u"у"},   // ў
    {0x0490, u"Г"},   // Ґ
    {0x0491, u"г"},   // ґ
    {0x2000, u" "},   // the spaces of typesetting …
    {0x2001, u" "},    {0x2002, u" "},  {0x2003, u" "},  {0x2004, u" "},
    {0x2005, u" "},    {0x2006, u" "},  {0x2007, u" "},  {0x2008, u" "},
    {0x2009, u" "},    {0x200A, u" "},  {0x200B, u""}, // zero-width space
    {0x200C, u""},                                     // zero-width non-joiner
    {0x200D, u""},                                     // zero-width joiner
    {0x2010, u"-"},                                    // hyphen
    {0x2011, u"-"},                                    // non-breaking hyphen
    {0x2012, u"-"},                                    // figure dash
    {0x2013, u"-"},                                    // –
    {0x2014, u"-"},                                    // —
    {0x2015, u"-"},                                    // horizontal bar
    {0x2018, u"'"},                                    // ‘
    {0x2019, u"'"},                                    // ’
    {0x201A, u"'"},                                    // ‚
    {0x201B, u"'"},                                    // ‛
    {0x201C, u"\""},                                   // “
    {0x201D, u"\""},                                   // ”
    {0x201E, u"\""},                                   // „
    {0x201F, u"\""},                                   // ‟
    {0x2022, u"*"},                                    // bullet
    {0x2026, u"..."},                                  // …
    {0x202F, u" "},                                    // narrow no-break space
    {0x2032, u"'"},                                    // prime
    {0x2033, u"\""},                                   // double prime
    {0x2039, u"<"},                                    // ‹
    {0x203A, u">"},                                    // ›
    {0x205F, u" "},                                    // medium mathematical space
    {0x2060, u""},                                     // word joiner
    {0x20AC, u"EUR"},                                  // euro
    {0x2116, u"N"},                                    // №
    {0x2122, u"(TM)"}, {0x2212, u"-"},                 // minus
    {0x2219, u"*"},                                    // bullet operator
    {0x2260, u"!="},   {0x2264, u"<="}, {0x2265, u">="}, {0x3000, u" "}, // ideographic space
    {0xFEFF, u""}, // zero-width no-break space
};

constexpr bool Sorted() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].ch >= kTable[i].ch) return false;
    return true;
}
static_assert(Sorted(), "the look-alike table is looked up by halving");

} // namespace

LookAlike LookAlikeOf(char32_t ch) {
    const Entry* end = std::end(kTable);
    const Entry* at = std::lower_bound(std::begin(kTable), end, ch,
                                       [](const Entry& e, char32_t key) { return e.ch < key; });
    if (at != end && at->ch == ch) return {true, QString::fromUtf16(at->text)};
    // Otherwise the character's compatibility form without its accents: é → e, ﬁ → fi, ² → 2.
    const QString alone = QString::fromUcs4(&ch, 1);
    const QString plain = alone.normalized(QString::NormalizationForm_KD);
    QString stripped;
    for (const QChar c : plain)
        if (c.category() != QChar::Mark_NonSpacing) stripped.append(c);
    if (stripped.isEmpty() || stripped == alone) return {};
    return {true, stripped};
}
