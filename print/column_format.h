#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The column format of a header or footer line: column formats separated by "|", each
// an optional alignment character ("<" left, ">" right, "^" centre) and a width in the printer
// component's unit, written with the system's decimal separator.
enum class TColumnAlignment { Left = 0, Right = 1, Centre = 2 };

struct TColumnSpec {
    TColumnAlignment alignment = TColumnAlignment::Left;
    double width = 0;
};

// The segments of a text between "|" characters; an empty text is one empty segment.
QStringList SplitColumns(const QString& text);

// Reads one column's alignment character and width; a missing or unreadable width is
// `defaultWidth`.
TColumnSpec ParseColumnSpec(const QString& text, double defaultWidth,
                            const QLocale& locale = QLocale::system());
