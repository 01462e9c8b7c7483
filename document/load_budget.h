#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Whether a file of `fileBytes` bytes can be shown at all: the text control holds at most
// about two thousand million characters, and a text needs several times its size in memory
// (its characters as UTF-16 plus paragraphs and layout). `availableBytes` is what the machine
// can still give, or a negative number when nobody knows.
//
// Returns the reason for refusing, in the program's words, or nothing when the file may be
// loaded.
std::optional<QString> RefuseToLoad(const QString& file, qint64 fileBytes, qint64 availableBytes);

// The memory the machine can still give this process (MemAvailable of the kernel, bounded by
// the address space limit), or -1 when it cannot be told.
qint64 AvailableMemory();

// Bytes of memory a loaded text of `fileBytes` bytes takes, measured on large plain texts.
constexpr qint64 MemoryForText(qint64 fileBytes) { return fileBytes * 11; }

// The longest text the control holds, in characters (one byte is one character at most).
inline constexpr qint64 kLongestText = 2147483645;
