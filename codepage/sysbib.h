#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// Small routines the document window, the dialogs and the printing commands share.

// Half of d rounded to the nearest integer, halves to the even neighbour (5 → 2, 7 → 4, −5 → −2).
int HalfRounded(int d);

// Where a window of `window`'s size goes to stand centred over `over` (nothing is clamped).
QPoint CenteredPosition(const QRect& window, const QRect& over);

// Deletes every file in `directory` whose name matches the wildcard `mask`, whatever its
// permissions; what cannot be deleted is left.
void DeleteFilesByMask(const QString& directory, const QString& mask);

// The full form of a path: absolute (against the current directory) and without "." and ".."
// components. A symbolic link stays the link. Bytes of the name that are not UTF-8 stay
// (platform/file_name.h).
QString LongFileName(const QString& path);

// True when the name holds no directory part.
bool IsBareFileName(const QString& name);

// The private folder for temporary files, with a trailing '/': $XDG_RUNTIME_DIR/quorvane, or
// else quorvane-<uid> under the system temporary folder ($TMPDIR, else /tmp); mode 0700, ours
// and not a link. A variable naming a folder whose name is not UTF-8 is passed over, so the
// folder's files can be handed to Qt's file classes. Empty when no such folder can be had.
QString TempDirectory();

// Claims directory + prefix + N + "." + extension for the first N = 1, 2, … under which no
// file exists, by creating the file exclusively, so two programs never get the same name.
// Returns the name, or an empty string when none could be created.
QString UniqueFileName(const QString& directory, const QString& prefix, const QString& extension);
