#pragma once

#include "platform/fd_device.h"

#include <QByteArray>

#include <sys/stat.h>

#include <memory>

// A new file beside a target that takes the target's place whole. Given the file it replaces,
// it gets that file's owner and group at once and its mode just before it is renamed over
// it, so the target is at every moment either the old file or the whole new one, with the
// old mode. Removed again unless committed.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the new file beside `target`; `old` describes the file it replaces (nullptr when
    // there is none). False, with Error() set, when no file can be made there or the old
    // owner and group cannot be given to it.
    bool Create(const QByteArray& target, const struct stat* old);

    FdDevice& Device() { return *device_; }

    // Gives the new file the old mode, flushes it to the disk and renames it over the target.
    bool Commit();

    int Error() const { return error_; }

private:
    bool Fail(int error);

    QByteArray target_;
    QByteArray temporary_;
    std::unique_ptr<FdDevice> device_;
    bool keepMode_ = false;
    mode_t mode_ = 0;
    bool committed_ = false;
    int error_ = 0;
};
