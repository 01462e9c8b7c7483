/*
 * Wraps a descriptor it owns as an unbuffered QIODevice. The constructor decides once whether the
 * device can seek, and readData and writeData loop over the system calls until a request is met or
 * fails. Fail keeps each error number for LastError and errorString. A read error that arrives
 * after some bytes is parked in pendingError_, reported by the next readData, and dropped by seek.
 */
#include "platform/fd_device.h"

#include "platform/errno_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <utility>

FdDevice::FdDevice(UniqueFd fd, OpenMode mode) : fd_(std::move(fd)) {
    struct stat st;
    if (fd_.Valid() && ::fstat(fd_.Get(), &st) == 0) {
        regular_ = S_ISREG(st.st_mode);
        // A regular file whose offset is not zero counts as sequential because QIODevice positions
        // start at 0; for example, offset 100 would put every position off by 100. A failing lseek
        // returns -1, which also makes it sequential.
        sequential_ = !regular_ || ::lseek(fd_.Get(), 0, SEEK_CUR) != 0;
    }
    // Unbuffered keeps QIODevice from holding a read buffer, so every read reaches readData. An
    // invalid descriptor leaves the device closed.
    if (fd_.Valid()) QIODevice::open(mode | Unbuffered);
}

FdDevice::~FdDevice() { FdDevice::close(); }

void FdDevice::Fail(int error) {
    lastError_ = error;
    setErrorString(ErrnoText(error));
}

bool FdDevice::Sync() {
    // Gives false for no descriptor and true for a valid non-regular one, without calling fsync.
    if (!fd_.Valid() || !regular_) return fd_.Valid();
    if (::fsync(fd_.Get()) == 0) return true;
    Fail(errno);
    return false;
}

bool FdDevice::seek(qint64 pos) {
    if (sequential_ || !fd_.Valid()) return false;
    if (::lseek(fd_.Get(), pos, SEEK_SET) < 0) {
        Fail(errno);
        return false;
    }
    // A parked read error belongs to the old position, so it is dropped once reading moves.
    pendingError_ = 0;
    return QIODevice::seek(pos);
}

qint64 FdDevice::size() const {
    struct stat st;
    if (sequential_ || !fd_.Valid() || ::fstat(fd_.Get(), &st) != 0) return QIODevice::size();
    return st.st_size;
}

void FdDevice::close() {
    if (isOpen()) QIODevice::close();
    fd_.Reset();
}

qint64 FdDevice::readData(char* data, qint64 maxSize) {
    if (pendingError_ != 0) {
        // The error is cleared as it is reported, so the call after it reads again.
        Fail(std::exchange(pendingError_, 0));
        return -1;
    }
    qint64 total = 0;
    while (total < maxSize) {
        const ssize_t n =
            ::read(fd_.Get(), data + total, size_t(qMin<qint64>(maxSize - total, INT_MAX)));
        if (n > 0) {
            total += n;
            if (sequential_) break; // a pipe gives what it has; the next call waits for more
            continue;
        }
        if (n == 0) break; // the end
        if (errno == EINTR) continue;
        // Bytes already read are handed over now, and the error waits for the next call instead of
        // being lost or taken for the end.
        if (total > 0) {
            pendingError_ = errno;
            break;
        }
        Fail(errno);
        return -1;
    }
    return total;
}

qint64 FdDevice::writeData(const char* data, qint64 maxSize) {
    qint64 total = 0;
    while (total < maxSize) {
        const ssize_t n =
            ::write(fd_.Get(), data + total, size_t(qMin<qint64>(maxSize - total, INT_MAX)));
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it is reported as EIO.
        Fail(n < 0 ? errno : EIO);
        // A short write returns its count with the error recorded, and only a write with no bytes
        // at all gives -1.
        return total > 0 ? total : -1;
    }
    return total;
}
