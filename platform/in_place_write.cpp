/*
 * Writes the text into a private recovery file, syncs it, and then copies it over the start of the
 * target before cutting the target to length and syncing it. The target is opened first, so a file
 * that cannot be written fails before any copy exists. The copy is removed in every case except
 * one: the target was already changed when the copy-over failed. Then its name goes back in the
 * result.
 */
#include "platform/in_place_write.h"

#include "platform/fd_device.h"
#include "platform/file_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

SaveResult Failed(SaveOutcome outcome, int error, const QString& copy = {}) {
    return {outcome, error, copy};
}

// Creates "<name>.recovery-XXXXXX" in the private folder, readable by its owner alone.
UniqueFd CreateRecoveryCopy(const QString& directory, const QByteArray& target, QByteArray& name) {
    // The last part of the target's name, cut to 200 bytes, keeps the recovery name short.
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);
    name = NameBytes(directory) + base + ".recovery-XXXXXX";
    // mkostemp replaces the XXXXXX within name itself, so name holds the created file's real name
    // afterwards.
    return UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
}

// Copies the recovery copy over the start of the file and cuts the file after it. `touched`
// tells whether the file was changed before a failure.
int CopyOver(int from, int to, bool& touched) {
    std::vector<char> chunk(1 << 20);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(from, chunk.data(), chunk.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, chunk.data() + done, size_t(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put < 0 ? errno : EIO;
            // touched is set as soon as any byte reaches the file. A failure before that leaves
            // the file as it was, so the copy can go.
            touched = true;
            done += put;
        }
        at += got;
    }
    // Set before ftruncate because cutting changes the file even when the text is empty and no
    // byte was written.
    touched = true;
    if (::ftruncate(to, at) != 0) return errno;
    if (::fsync(to) != 0) return errno;
    return 0;
}

} // namespace

SaveResult WriteInPlace(const QByteArray& target, const WriteText& write,
                        const QString& recoveryDirectory) {
    // No O_TRUNC: the file keeps its old contents until the copy is complete and synced.
    const UniqueFd file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid()) return Failed(SaveOutcome::CannotOpen, errno);
    // Without a recovery folder nothing is written, and ENOENT is the reason given.
    if (recoveryDirectory.isEmpty()) return Failed(SaveOutcome::WriteFailed, ENOENT);

    QByteArray copyName;
    UniqueFd copyFd = CreateRecoveryCopy(recoveryDirectory, target, copyName);
    if (!copyFd.Valid()) return Failed(SaveOutcome::WriteFailed, errno);
    FdDevice copyDevice(std::move(copyFd), QIODevice::ReadWrite);
    // The device is closed before its name is unlinked; each failure path calls this once.
    auto dropCopy = [&] {
        copyDevice.close();
        ::unlink(copyName.constData());
    };
    try {
        write(copyDevice);
    } catch (const std::exception&) {
        const int error = copyDevice.LastError();
        dropCopy();
        return Failed(SaveOutcome::WriteFailed, error);
    }
    // The copy must be on disk before the file is touched, or a crash midway would leave neither
    // text whole.
    if (!copyDevice.Sync()) {
        const int error = copyDevice.LastError();
        dropCopy();
        return Failed(SaveOutcome::WriteFailed, error);
    }

    bool touched = false;
    const int error = CopyOver(copyDevice.Fd(), file.Get(), touched);
    // Only close, no unlink: the copy is now the one whole version of the text.
    if (error != 0 && touched) {
        copyDevice.close();
        return Failed(SaveOutcome::WriteFailed, error, NameFromBytes(copyName));
    }
    dropCopy();
    // This error came before the file changed, so the file still holds its old text and the copy
    // is not needed.
    if (error != 0) return Failed(SaveOutcome::WriteFailed, error);
    return {};
}
