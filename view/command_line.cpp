/*
 * Rebuilds one file name from arguments split at blanks and resolves it to an absolute name. A
 * bare name is taken from the first place, the current directory or a PATH entry, where it is a
 * regular file.
 */
#include "view/command_line.h"

#include "codepage/sysbib.h"
#include "platform/file_by_name.h"
#include "platform/file_name.h"

QString FileFromCommandLine(const QStringList& arguments, const QString& currentDirectory,
                            const QString& path) {
    QString name = arguments.join(u' ');
    name.remove(u'"');
    name = name.trimmed();
    if (name.isEmpty()) return {};
    if (!IsBareFileName(name)) return AbsoluteName(name, currentDirectory);

    QStringList candidates{AbsoluteName(name, currentDirectory)};
    // Empty PATH entries are skipped. A relative entry is resolved against the current directory
    // first.
    for (const QString& dir : path.split(u':', Qt::SkipEmptyParts))
        candidates << AbsoluteName(name, AbsoluteName(dir, currentDirectory));
    for (const QString& candidate : candidates)
        if (StatusOf(candidate).regular) return candidate;
    return {};
}
