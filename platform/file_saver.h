#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// Writing a whole text into a file so that nothing is lost, whatever the disk does.
//
// - A regular file is replaced whole: the text goes into a new file beside it, which gets the
//   old file's owner, group and mode (a read-only file stays read-only) before it is renamed
//   over the old one, whose mode is never touched. A failed save leaves the old file whole. A
//   symbolic link keeps pointing at its target, which is what gets replaced.
// - A file with more than one name (hard links) is written in place, so that every name sees
//   the new text; so is a file whose owner and group this process may not give a new file
//   (another user's file it may write to), and a file in a folder that takes no new file.
//   In-place writing first puts the whole text into a private recovery copy; should the file
//   then fail midway, the copy stays and the result names it.
// - A device, a FIFO, a socket, or the name of an open descriptor (/dev/stdout, /dev/fd/N) is
//   written as it is and never replaced by a regular file.
enum class SaveOutcome { Saved, CannotOpen, WriteFailed };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    int error = 0;        // the system error number, when one is known
    QString recoveryCopy; // the whole text, when writing the file in place broke off midway

    bool Saved() const { return outcome == SaveOutcome::Saved; }
};

// Writes the whole text into the device; throws (any std::exception) when it cannot.
using WriteText = std::function<void(QIODevice&)>;

// `recoveryDirectory` is a private folder (with a trailing '/') for the recovery copy of an
// in-place write; without one no file is written in place.
SaveResult SaveFile(const QString& path, const WriteText& write, const QString& recoveryDirectory);
