#include "platform/file_saver.h"

#include "platform/file_name.h"
#include "platform/in_place_write.h"
#include "platform/replacement_file.h"
#include "platform/special_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <exception>

namespace {

// The file a name stands for once its symbolic links are followed (however many links deep;
// the last target need not exist yet).
QByteArray FollowLinks(QByteArray path) {
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        if (length < 0 || size_t(length) >= sizeof buffer) break;
        QByteArray link(buffer, length);
        if (!link.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0) link = path.left(slash + 1) + link;
        }
        path = link;
    }
    return path;
}

// Writes the text into the new file and puts it in the old one's place.
SaveResult Replace(ReplacementFile& replacement, const WriteText& write) {
    try {
        write(replacement.Device());
    } catch (const std::exception&) {
        return {SaveOutcome::WriteFailed, replacement.Device().LastError(), {}};
    }
    if (!replacement.Commit()) return {SaveOutcome::WriteFailed, replacement.Error(), {}};
    return {};
}

} // namespace

SaveResult SaveFile(const QString& path, const WriteText& write, const QString& recoveryDirectory) {
    if (path.isEmpty()) return {SaveOutcome::CannotOpen, ENOENT, {}};
    const QByteArray name = NameBytes(path);
    if (DescriptorOfName(name)) return WriteAsItIs(name, write);

    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        if (errno != ENOENT) return {SaveOutcome::CannotOpen, errno, {}};
        ReplacementFile created; // a new file (or the missing target of a link)
        if (!created.Create(FollowLinks(name), nullptr))
            return {SaveOutcome::CannotOpen, created.Error(), {}};
        return Replace(created, write);
    }
    if (S_ISDIR(st.st_mode)) return {SaveOutcome::CannotOpen, EISDIR, {}};
    if (!S_ISREG(st.st_mode)) return WriteAsItIs(name, write);

    const QByteArray target = FollowLinks(name);
    // Every name of a hard-linked file is to see the new text.
    const bool mayWrite = ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0;
    if (st.st_nlink > 1 && mayWrite) return WriteInPlace(target, write, recoveryDirectory);
    ReplacementFile replacement;
    if (replacement.Create(target, &st)) return Replace(replacement, write);
    // The folder takes no new file, or the file's owner and group cannot be given to one:
    // the file itself is written, never taken over.
    return WriteInPlace(target, write, recoveryDirectory);
}
