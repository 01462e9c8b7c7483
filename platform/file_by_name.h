#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// Files reached by the bytes of their names (file_name.h), for names that may carry bytes
// that are not UTF-8. Qt's file classes would encode such a name wrongly; these go to the
// system with the name's own bytes. Symbolic links are followed, as QFileInfo does.

struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    qint64 size = 0;
    QDateTime modified; // to the nanosecond the file system keeps, as milliseconds allow
    int error = 0;      // why it could not be examined (ENOENT for a missing file)
};

FileStatus StatusOf(const QString& name);

// Opens `file` (closed, without a name of its own) on the named file; ReadOnly, WriteOnly or
// ReadWrite, WriteOnly creating a missing file and cutting an existing one. The descriptor is
// the device's, closed with it. False, errno set, when it cannot be opened.
bool OpenByName(QFile& file, const QString& name, QIODevice::OpenMode mode);

// Removes the named file (not a folder); false when it cannot.
bool RemoveByName(const QString& name);

// The names in a folder, "." and ".." left out, in the order the folder gives them.
QStringList EntriesOf(const QString& directory);
