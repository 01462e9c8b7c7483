#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

// The code page of a command-line argument: dos win koi mac iso rtf utf8, or 0…6.
std::optional<int> ParseCodePageName(const QString& name);

// The name by which the command line calls a code page ("koi"); the number past rtf.
QString CodePageName(int code);

// Whether the arguments ask for RTF, which goes through a text document (and so needs the
// application object of a GUI program, on the offscreen platform).
bool NeedsDocument(const QStringList& arguments);

// quorvane-convert [--pdos] --from CP --to CP INPUT OUTPUT ("-": standard input or output;
// --from auto: the code page the detector finds), or quorvane-convert --detect FILE...
// Returns the exit status; messages go to `err`. "--help" and "--version" write to `out`.
int RunConvertCommand(const QStringList& arguments, std::FILE* in, std::FILE* out, std::FILE* err);
