#pragma once

#include <QStringList>

#include <cstdio>

// quorvane-convert --detect FILE...: one line per file on `out`, "NAME<TAB>CODE<TAB>CONFIDENCE"
// (the code page as --from names it, "-" when the text has no Russian letter in any code
// page; the confidence from 0.00 to 1.00). A file that cannot be read is named on `err` and
// makes the status 1; the others are still looked at.
int RunDetectCommand(const QStringList& files, std::FILE* in, std::FILE* out, std::FILE* err);
