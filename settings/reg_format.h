#pragma once

#include "settings/reg_tree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text form of one root of the store, as the registry editor exports it: a header line,
// then a [section] per key named by its path from the root, then its values:
//   "Font"="Courier New"   "Size"=dword:00000009   "MarginLeft"=hex:00,..   @="default"
// Written in UTF-8. Strings escape \ and " with a backslash, and control characters as
// \n, \r, \t or \xHH. A file name's byte that is not UTF-8 (platform/file_name.h) is written
// as \xHH too (80…ff), so a recent file in Windows-1251 keeps its bytes while the store stays
// UTF-8; a character U+0080 and above is always written as itself, never so.
namespace reg_format {

inline constexpr char kHeader[] = "REGEDIT4";

QByteArray Write(const RegKey& root);

struct ParseResult {
    QStringList problems; // one line each: what could not be read, and where
    bool Damaged() const { return !problems.isEmpty(); }
};

// Reads what can be read into `root` (which should be empty); every line that cannot be
// read is passed over and named among the problems. A line that is not UTF-8 is a problem
// too, but is read in the display code page (Windows-1251), so its names and strings keep
// their bytes: encoded in 1251 again they are the bytes of the file.
ParseResult Read(const QByteArray& text, RegKey& root);

} // namespace reg_format
