// Faults of a disk, injected under a program with LD_PRELOAD. One file is named by its path in
// QUORVANE_FAULT_PATH (as /proc/self/fd shows it); then
//   QUORVANE_FAULT_READ_AT=N    reading it at or past byte N fails with EIO (a read that
//                               crosses N stops there, as a bad sector stops a disk),
//   QUORVANE_FAULT_WRITE_AT=N   writing it at or past byte N fails with ENOSPC.
// Every other file, and the file before byte N, reads and writes as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The byte a fault begins at for `fd`, or -1 when this descriptor has none of the kind.
off_t FaultAt(int fd, const char* variable) {
    const char* path = std::getenv("QUORVANE_FAULT_PATH");
    const char* at = std::getenv(variable);
    if (!path || !at) return -1;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0) return -1;
    target[length] = '\0';
    return std::strcmp(target, path) == 0 ? off_t(std::atoll(at)) : -1;
}

// How many of `count` bytes at `offset` may pass before the fault; -1 with errno set when
// none may.
ssize_t Allowed(int fd, off_t offset, size_t count, const char* variable, int error) {
    const off_t fault = FaultAt(fd, variable);
    if (fault < 0 || offset < 0) return ssize_t(count);
    if (offset >= fault) {
        errno = error;
        return -1;
    }
    return ssize_t(fault - offset < off_t(count) ? size_t(fault - offset) : count);
}

off_t Here(int fd) { return ::lseek(fd, 0, SEEK_CUR); }

} // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t allowed = Allowed(fd, Here(fd), count, "QUORVANE_FAULT_READ_AT", EIO);
    return allowed < 0 ? -1 : next(fd, buffer, size_t(allowed));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const ssize_t allowed = Allowed(fd, offset, count, "QUORVANE_FAULT_READ_AT", EIO);
    return allowed < 0 ? -1 : next(fd, buffer, size_t(allowed), offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    return pread(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t allowed = Allowed(fd, Here(fd), count, "QUORVANE_FAULT_WRITE_AT", ENOSPC);
    return allowed < 0 ? -1 : next(fd, buffer, size_t(allowed));
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t allowed = Allowed(fd, offset, count, "QUORVANE_FAULT_WRITE_AT", ENOSPC);
    return allowed < 0 ? -1 : next(fd, buffer, size_t(allowed), offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
    return pwrite(fd, buffer, count, offset);
}

} // extern "C"
