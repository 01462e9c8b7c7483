/*
 * Reads the column formats of a header or footer line. The text is split at '|', and each part
 * gives an alignment and a width; a missing or unreadable number falls back to the default width.
 */
#include "print/column_format.h"

QStringList SplitColumns(const QString& text) { return text.split(QLatin1Char('|')); }

TColumnSpec ParseColumnSpec(const QString& text, double defaultWidth, const QLocale& locale) {
    const QString byDefault = locale.toString(defaultWidth, 'g', 15);
    QString rest = text;
    // The default is written in the same locale, so it reads back unchanged. For example, ">" with
    // 25.4 becomes ">25,4" in a comma locale.
    if (rest.isEmpty()) rest = QLatin1Char('<') + byDefault;
    else if (rest == "<" || rest == ">" || rest == "^") rest += byDefault;

    TColumnSpec column;
    switch (rest.front().unicode()) {
    case '<': rest.remove(0, 1); break;
    case '>':
        column.alignment = TColumnAlignment::Right;
        rest.remove(0, 1);
        break;
    case '^':
        column.alignment = TColumnAlignment::Centre;
        rest.remove(0, 1);
        break;
    default: break;
    }

    QLocale reader(locale);
    // Group separators are refused, so "1,000" in an English locale gives the default rather than
    // 1000.
    reader.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double width = reader.toDouble(rest.trimmed(), &ok);
    column.width = ok ? width : defaultWidth;
    return column;
}
