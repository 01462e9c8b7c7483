#pragma once

#include <QString>
#include <QStringList>

// The file named on the command line: the arguments joined by single blanks, quotes removed,
// blanks trimmed. A bare name is looked for as written, in the current directory and along
// PATH; the result is absolute. Empty when there are no arguments or a bare name is found
// nowhere. The arguments, the directory and PATH are names as their bytes
// (platform/file_name.h), and so is the result.
QString FileFromCommandLine(const QStringList& arguments, const QString& currentDirectory,
                            const QString& path);
