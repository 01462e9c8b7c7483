/*
 * Opens a conversion's input as a read-only descriptor device. For "-" or the name of an already
 * open descriptor it duplicates that descriptor. Any other name is checked with stat first and
 * then opened. Every failure leaves a Russian message in `problem` and returns nullptr.
 */
#include "tools/convert_input.h"

#include "codepage/display_name.h"
#include "platform/errno_text.h"
#include "platform/file_name.h"
#include "platform/special_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

std::unique_ptr<FdDevice> Opened(int fd) {
    return std::make_unique<FdDevice>(UniqueFd(fd), QIODevice::ReadOnly);
}

// Why a file of this kind is no text to read; empty for one that is.
QString NotAText(mode_t mode) {
    if (S_ISDIR(mode)) return ErrnoText(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл";
    if (S_ISSOCK(mode)) return "это сокет, а не файл";
    return {};
}

} // namespace

std::unique_ptr<FdDevice> OpenConvertInput(const QString& name, std::FILE* standardInput,
                                           QString& problem) {
    if (name.isEmpty()) {
        problem = "не указано имя входного файла";
        return nullptr;
    }
    const QByteArray native = NameBytes(name);
    int fd = -1;
    // The duplicate has close-on-exec set, so closing the returned descriptor leaves the original
    // one open.
    if (name == "-") fd = ::fcntl(fileno(standardInput), F_DUPFD_CLOEXEC, 0);
    else if (const std::optional<int> own = DescriptorOfName(native))
        fd = ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
    else {
        struct stat st;
        // stat follows symbolic links, so a link is judged by what it points to. The kind is
        // checked before open, so a device or socket is refused without being opened.
        if (::stat(native.constData(), &st) != 0) {
            problem = QString("не удалось открыть файл «%1»: %2")
                          .arg(DisplayName(name), ErrnoText(errno));
            return nullptr;
        }
        if (const QString why = NotAText(st.st_mode); !why.isEmpty()) {
            problem = QString("не удалось открыть файл «%1»: %2").arg(DisplayName(name), why);
            return nullptr;
        }
        // O_NOCTTY stops a terminal from becoming the controlling terminal if a name reaches one
        // anyway.
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    // errno here is the one left by the failed fcntl or open.
    if (fd < 0) {
        problem =
            QString("не удалось открыть файл «%1»: %2").arg(DisplayName(name), ErrnoText(errno));
        return nullptr;
    }
    return Opened(fd);
}
