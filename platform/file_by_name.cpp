/*
 * Each function turns the name into its bytes with NameBytes and calls the system directly. An
 * empty name counts as a missing file and never reaches the system. Directory entries come back
 * through NameFromBytes, so any name read from a folder can be passed back here.
 */
#include "platform/file_by_name.h"

#include "platform/file_name.h"
#include "platform/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

FileStatus StatusOf(const QString& name) {
    FileStatus status;
    struct stat st;
    if (name.isEmpty() || ::stat(NameBytes(name).constData(), &st) != 0) {
        // An empty name gets ENOENT without a system call, and errno is read only when stat really
        // failed.
        status.error = name.isEmpty() ? ENOENT : errno;
        return status;
    }
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.size = st.st_size;
    // For example, 5 s and 999999999 ns give 5999 ms; anything below a millisecond is dropped.
    status.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                     st.st_mtim.tv_nsec / 1000000);
    return status;
}

bool OpenByName(QFile& file, const QString& name, QIODevice::OpenMode mode) {
    int flags = O_CLOEXEC | O_NOCTTY;
    // ReadWrite is tested first because it contains the WriteOnly bit. Only then does a plain
    // WriteOnly truncate; ReadWrite creates a missing file but keeps the contents of an existing
    // one.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite) flags |= O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly) flags |= O_WRONLY | O_CREAT | O_TRUNC;
    else flags |= O_RDONLY;
    if (name.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // The mode 0666 is narrowed by the process umask.
    UniqueFd fd(::open(NameBytes(name).constData(), flags, 0666));
    if (!fd.Valid()) return false;
    // When QFile refuses, fd still owns the descriptor and closes it on return. errno is set to
    // EBADF so the caller has a number.
    if (!file.open(fd.Get(), mode, QFileDevice::AutoCloseHandle)) {
        errno = EBADF;
        return false;
    }
    // Release gives up ownership only after QFile has taken the handle with AutoCloseHandle, so
    // the descriptor is never closed twice.
    static_cast<void>(fd.Release()); // the file closes it now
    return true;
}

bool RemoveByName(const QString& name) {
    return !name.isEmpty() && ::unlink(NameBytes(name).constData()) == 0;
}

QStringList EntriesOf(const QString& directory) {
    QStringList names;
    // The deleter closes the directory on every return path; a folder that cannot be opened gives
    // an empty list.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(NameBytes(directory).constData()),
                                                  &::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..") continue;
        names << NameFromBytes(bytes);
    }
    return names;
}
