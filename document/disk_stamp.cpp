/*
 * Takes a file's size and modification time; a missing file gives the default stamp.
 */
#include "document/disk_stamp.h"

#include "platform/file_by_name.h"

DiskStamp DiskStamp::Of(const QString& file) {
    const FileStatus status = StatusOf(file);
    if (!status.exists) return {};
    return {true, status.size, status.modified};
}
