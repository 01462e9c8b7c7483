#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The start of a file in each reading the detector knows, best first, so that a person can
// see which one is the text.
struct Reading {
    int code;          // TRusCode
    double confidence; // the detector's, 0…1
    QString lines;     // the first lines as this reading shows them, '\n' between them
};

// `sample`: the start of the file (the detector looks at no more than its first 64 KB).
std::vector<Reading> ReadingsOf(QByteArrayView sample, bool pdos, int lineCount = 5,
                                int lineWidth = 100);
