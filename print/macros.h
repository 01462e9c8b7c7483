#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Replaces every occurrence of `macro` in `text` by `value`, one at a time from the start;
// a value that itself holds the macro leaves the text as it was.
QString ReplaceMacro(const QString& macro, const QString& value, QString text);

// What the macros of a header or footer line stand for.
struct TMacroValues {
    quint32 line = 0;
    quint32 page = 0;
    QString title;
    QDateTime now = QDateTime::currentDateTime();
    QLocale locale = QLocale::system();
};

// "{$LINE}", "{$PAGE}", "{$DATE}" (the locale's short date), "{$TIME}" (the locale's long time,
// hours to seconds) and "{$TITLE}", replaced in this order.
QString ExpandMacros(const QString& text, const TMacroValues& values);

// The locale's long time format without a time zone.
QString LongTimeFormat(const QLocale& locale);
