#include "view/command_line.h"

#include "codepage/sysbib.h"

#include <QDir>
#include <QFileInfo>

QString FileFromCommandLine(const QStringList& arguments, const QString& currentDirectory,
                            const QString& path) {
    QString name = arguments.join(u' ');
    name.remove(u'"');
    name = name.trimmed();
    if (name.isEmpty()) return {};
    const QDir current(currentDirectory);
    if (!IsBareFileName(name)) return QDir::cleanPath(current.absoluteFilePath(name));

    QStringList candidates{current.absoluteFilePath(name)};
    for (const QString& dir : path.split(u':', Qt::SkipEmptyParts))
        candidates << QDir(current.absoluteFilePath(dir)).absoluteFilePath(name);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    return {};
}
