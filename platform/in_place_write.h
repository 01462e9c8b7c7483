#pragma once

#include "platform/file_saver.h"

#include <QByteArray>

// Writes the text into the existing file itself: its inode, names, owner, group and mode stay.
// The whole text first goes into a private recovery copy in `recoveryDirectory`, and only then
// over the file; should the file fail midway, the copy stays and the result names it. Nothing
// is written into the file when the copy cannot be made.
SaveResult WriteInPlace(const QByteArray& target, const WriteText& write,
                        const QString& recoveryDirectory);
