#pragma once

#include <QDateTime>
#include <QString>

// What a file on disk looked like when the program last read or wrote it, so that a change
// made by another program can be told: its size and the time of its last change.
struct DiskStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    static DiskStamp Of(const QString& file);
    bool operator==(const DiskStamp&) const = default;
};
