/*
 * Expands the macros of a header or footer line into the line and page numbers, the date, the time
 * and the title, using the locale's formats.
 */
#include "print/macros.h"

#include <QRegularExpression>

QString ReplaceMacro(const QString& macro, const QString& value, QString text) {
    // Each search restarts from the start of the text, so a value containing the macro would be
    // replaced forever. Such a value, or an empty macro, leaves the text unchanged.
    if (macro.isEmpty() || value.contains(macro)) return text;
    for (qsizetype at = text.indexOf(macro); at >= 0; at = text.indexOf(macro))
        text.replace(at, macro.size(), value);
    return text;
}

QString LongTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A zone ("t", "tt", "ttt", "tttt") with the blanks around it; quoted text stays.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    // The zone and the blanks around it become one space, and trimming then removes any space left
    // at either end. For example, "HH:mm:ss t" becomes "HH:mm:ss".
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QString ExpandMacros(const QString& text, const TMacroValues& values) {
    QString result = ReplaceMacro("{$LINE}", QString::number(values.line), text);
    result = ReplaceMacro("{$PAGE}", QString::number(values.page), result);
    result = ReplaceMacro("{$DATE}",
                          values.locale.toString(values.now.date(), QLocale::ShortFormat), result);
    result = ReplaceMacro("{$TIME}",
                          values.locale.toString(values.now.time(), LongTimeFormat(values.locale)),
                          result);
    // The title is replaced last, so macro names inside a title are never expanded.
    return ReplaceMacro("{$TITLE}", values.title, result);
}
