#include "document/disk_stamp.h"

#include <QFileInfo>

DiskStamp DiskStamp::Of(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) return {};
    return {true, info.size(), info.lastModified()};
}
