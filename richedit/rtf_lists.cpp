/*
 * Converts between an RTF list level and a QTextListFormat, and renders the marker an item shows.
 * ListFormatOf turns a level read from the file into a format, keeping the file's number format,
 * start and level text as custom properties. LevelOf reads those back, so writing returns what was
 * read, and otherwise falls back to what the style shows. A level text holds its number places as
 * the characters U+0000 to U+0008, and AffixesOf splits out the prefix and suffix around one
 * level's number.
 */
#include "richedit/rtf_lists.h"

#include "richedit/format_properties.h"

namespace rtf {

namespace {

constexpr char16_t kDisc = 0x2022, kCircle = 0x25E6, kSquare = 0x25AA;

// A character below kListLevels is the place of a level's number, not text to show.
bool IsNumberPlace(QChar c) { return c.unicode() < kListLevels; }

// Only the first character that is not a number place decides; any other character, or none at
// all, gives a disc.
QTextListFormat::Style BulletStyleOf(const QString& text) {
    for (QChar c : text) {
        if (IsNumberPlace(c)) continue;
        switch (c.unicode()) {
        case u'o':
        case 0x25E6: // ◦
        case 0x25CB: // ○
        case 0xF06F: // o of a symbol font
            return QTextListFormat::ListCircle;
        case 0x25AA: // ▪
        case 0x25A0: // ■
        case 0xF0A7: // the square of Wingdings
        case 0xF06E: return QTextListFormat::ListSquare;
        default: return QTextListFormat::ListDisc;
        }
    }
    return QTextListFormat::ListDisc;
}

QTextListFormat::Style StyleOfNumberFormat(int numberFormat) {
    switch (numberFormat) {
    case kNfcUpperRoman: return QTextListFormat::ListUpperRoman;
    case kNfcLowerRoman: return QTextListFormat::ListLowerRoman;
    case kNfcUpperLetter: return QTextListFormat::ListUpperAlpha;
    case kNfcLowerLetter: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDecimal; // and the formats Qt has no style for
    }
}

int NumberFormatOfStyle(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListUpperRoman: return kNfcUpperRoman;
    case QTextListFormat::ListLowerRoman: return kNfcLowerRoman;
    case QTextListFormat::ListUpperAlpha: return kNfcUpperLetter;
    case QTextListFormat::ListLowerAlpha: return kNfcLowerLetter;
    case QTextListFormat::ListDecimal: return kNfcDecimal;
    default: return kNfcBullet;
    }
}

bool IsBullet(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// The text around the number of `level`: what stands before it when it is the first number,
// and what follows it up to the next number. "(%1)" gives "(" and ")", "%0.%1." gives "" and ".".
void AffixesOf(const QString& text, int level, QString& prefix, QString& suffix) {
    // For level 1 and the characters U+0000 "." U+0001 ".", the number sits at index 2; level 2
    // has no place of its own there and takes the last place, also index 2.
    qsizetype at = text.indexOf(QChar(level));
    if (at < 0) { // no number of its own: the last one stands for it
        for (qsizetype i = text.size() - 1; i >= 0 && at < 0; --i)
            if (IsNumberPlace(text[i])) at = i;
    }
    if (at < 0) {
        prefix = text;
        suffix.clear();
        return;
    }
    prefix.clear();
    bool first = true;
    // A prefix is kept only when no other number comes before this one, so a parent's number and
    // the dot after it never become part of the prefix.
    for (qsizetype i = 0; i < at; ++i) first = first && !IsNumberPlace(text[i]);
    if (first) prefix = text.first(at);
    suffix.clear();
    // The suffix stops at the next number place, so only the text that directly follows this
    // number belongs to it.
    for (qsizetype i = at + 1; i < text.size() && !IsNumberPlace(text[i]); ++i) suffix += text[i];
}

QString Letters(int number, char16_t a) {
    QString letters;
    // Letters count in bijective base 26: 1 gives a, 26 gives z, 27 gives aa, and 28 gives ab;
    // zero or a negative number gives an empty string.
    for (int n = number; n > 0; n = (n - 1) / 26) letters.prepend(QChar(a + (n - 1) % 26));
    return letters;
}

QString Roman(int number, bool upper) {
    // Roman numerals have no standard form outside 1 to 3999, so those numbers are written in
    // decimal.
    if (number <= 0 || number >= 4000) return QString::number(number);
    static const struct {
        int value;
        const char* digits;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                   {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                   {5, "v"},    {4, "iv"},   {1, "i"}};
    QString roman;
    // The table is walked greedily from the largest value down, with the subtractive pairs in it,
    // so 1994 gives m, cm, xc, iv, which is mcmxciv.
    for (const auto& d : kDigits)
        for (; number >= d.value; number -= d.value) roman += QLatin1String(d.digits);
    return upper ? roman.toUpper() : roman;
}

} // namespace

QString LevelTextOfGroup(const QString& characters) {
    if (characters.isEmpty()) return {};
    // The first character's code is the length, so a length of 3 followed by "(" U+0000 ")" ";"
    // gives "(" U+0000 ")"; an empty group gives an empty string.
    const qsizetype length = characters[0].unicode();
    QString text = characters.mid(1);
    if (length <= text.size()) return text.first(length);
    if (text.endsWith(u';')) text.chop(1); // a length beyond the text: the text up to its end
    return text;
}

std::optional<QTextListFormat> ListFormatOf(const ListLevel& definition, int level,
                                            int listNumber) {
    if (definition.numberFormat == kNfcNone) return std::nullopt;
    QTextListFormat format;
    // Levels nest by indent, so level 0 has indent 1.
    format.setIndent(level + 1);
    if (definition.numberFormat == kNfcBullet) {
        format.setStyle(BulletStyleOf(definition.text));
    } else {
        format.setStyle(StyleOfNumberFormat(definition.numberFormat));
        // Without a level text the number shows as "1.", with no prefix and "." as its suffix.
        QString prefix, suffix = ".";
        if (!definition.text.isEmpty()) {
            AffixesOf(definition.text, level, prefix, suffix);
            // The raw level text is kept so that LevelOf can write it back as it came.
            format.setProperty(kListLevelText, definition.text);
        }
        format.setNumberPrefix(prefix);
        format.setNumberSuffix(suffix);
    }
    // Only levels of the file's list table carry the list number and level, which are the keys
    // RtfListItems uses for its file lists.
    if (listNumber > 0) {
        format.setProperty(kListNumber, listNumber);
        format.setProperty(kListLevel, level);
    }
    format.setProperty(kListNumberFormat, definition.numberFormat);
    format.setProperty(kListStartAt, definition.startAt);
    return format;
}

ListLevel LevelOf(const QTextListFormat& format, int level) {
    ListLevel definition;
    const QTextListFormat::Style style = format.style();
    definition.numberFormat = NumberFormatOfStyle(style);
    // A format of the file that Qt shows as a plain number (say, decimal with a leading zero)
    // goes back as it came.
    if (format.hasProperty(kListNumberFormat)) {
        const int read = format.intProperty(kListNumberFormat);
        // A bullet style keeps a bullet format read from the file, and a numbered style keeps a
        // read format only while that format still maps to the same style, so a list restyled
        // after reading takes the format of its new style.
        if (IsBullet(style) ? read == kNfcBullet
                            : read != kNfcBullet && StyleOfNumberFormat(read) == style)
            definition.numberFormat = read;
    }
    if (format.hasProperty(kListStartAt)) definition.startAt = format.intProperty(kListStartAt);
    if (IsBullet(style)) {
        definition.text = QChar(style == QTextListFormat::ListCircle   ? kCircle
                                : style == QTextListFormat::ListSquare ? kSquare
                                                                       : kDisc);
    } else if (format.hasProperty(kListLevelText)) {
        definition.text = format.stringProperty(kListLevelText);
    } else {
        const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix)
                                   ? format.numberSuffix()
                                   : QStringLiteral(".");
        // The level's own number place stands between the prefix and the suffix, so level 0 with
        // prefix "(" and suffix ")" gives "(" U+0000 ")".
        definition.text = format.numberPrefix() + QChar(level) + suffix;
    }
    return definition;
}

QString MarkerText(const QTextListFormat& format, int number) {
    QString digits;
    switch (format.style()) {
    case QTextListFormat::ListCircle: return QString(QChar(kCircle));
    case QTextListFormat::ListSquare: return QString(QChar(kSquare));
    case QTextListFormat::ListDisc: return QString(QChar(kDisc));
    case QTextListFormat::ListLowerAlpha: digits = Letters(number, u'a'); break;
    case QTextListFormat::ListUpperAlpha: digits = Letters(number, u'A'); break;
    case QTextListFormat::ListLowerRoman: digits = Roman(number, false); break;
    case QTextListFormat::ListUpperRoman: digits = Roman(number, true); break;
    default: digits = QString::number(number); break;
    }
    // A format without a suffix of its own shows ".", as ListFormatOf sets it; number 3 in lower
    // alpha with prefix "(" and suffix ")" gives "(c)".
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    return format.numberPrefix() + digits + suffix;
}

} // namespace rtf
