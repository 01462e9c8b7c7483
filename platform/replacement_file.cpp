#include "platform/replacement_file.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

QByteArray DirectoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// A hidden name beside the target that says whose it is: ".name.XXXXXXXX.new".
QByteArray TemporaryName(const QByteArray& target) {
    const QByteArray suffix =
        QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
    return DirectoryOf(target) + "/." + NameOf(target).left(200) + '.' + suffix + ".new";
}

// Runs `attempt` with fresh temporary names until one is free; returns its result.
template <typename Attempt>
int UnderFreeName(const QByteArray& target, QByteArray& name, Attempt attempt) {
    for (int tries = 0; tries < 100; ++tries) {
        name = TemporaryName(target);
        const int result = attempt(name);
        if (result >= 0 || errno != EEXIST) return result;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

ReplacementFile::~ReplacementFile() {
    if (device_) device_->close();
    if (!temporary_.isEmpty() && !committed_) ::unlink(temporary_.constData());
}

bool ReplacementFile::Fail(int error) {
    error_ = error;
    return false;
}

bool ReplacementFile::Create(const QByteArray& target, const struct stat* old) {
    target_ = target;
    // A new name gets the mode a created file gets (umask, default ACL); a replacement is
    // private until it has the old file's mode.
    const mode_t createMode = old ? 0600 : 0666;
    // Unnamed until it is whole, where the file system allows and /proc can name it later: a
    // save killed midway leaves nothing behind.
    UniqueFd fd;
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = UniqueFd(
            ::open(DirectoryOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    if (!fd.Valid()) {
        const int result = UnderFreeName(target, temporary_, [&](const QByteArray& name) {
            return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          createMode);
        });
        if (result < 0) {
            temporary_.clear();
            return Fail(errno);
        }
        fd = UniqueFd(result);
    }
    if (old) {
        // Only who may give the file its owner and group may replace it; anyone else would
        // take the file over.
        if (::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) return Fail(errno);
        keepMode_ = true;
        mode_ = old->st_mode & 07777;
    }
    device_ = std::make_unique<FdDevice>(std::move(fd), QIODevice::WriteOnly);
    return true;
}

bool ReplacementFile::Commit() {
    if (!device_ || !device_->isOpen()) return Fail(EBADF);
    if (keepMode_ && ::fchmod(device_->Fd(), mode_) != 0) return Fail(errno);
    if (!device_->Sync()) return Fail(device_->LastError());
    if (temporary_.isEmpty()) {
        // The unnamed file gets a name of its own beside the target, then the target's.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(device_->Fd());
        const int linked = UnderFreeName(target_, temporary_, [&](const QByteArray& name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                            AT_SYMLINK_FOLLOW);
        });
        if (linked < 0) {
            temporary_.clear();
            return Fail(errno);
        }
    }
    device_->close();
    if (::rename(temporary_.constData(), target_.constData()) != 0) return Fail(errno);
    committed_ = true;
    // The new name itself reaches the disk.
    const UniqueFd directory(
        ::open(DirectoryOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Valid()) ::fsync(directory.Get());
    return true;
}
