#include "codepage/sysbib.h"

#include "platform/file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int HalfRounded(int d) {
    const int half = d / 2; // toward zero
    if (d % 2 == 0) return half;
    // d is odd: d/2 lies halfway between half and half ± 1; take the even one.
    const int other = d > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

QPoint CenteredPosition(const QRect& window, const QRect& over) {
    return {over.left() + HalfRounded(over.width() - window.width()),
            over.top() + HalfRounded(over.height() - window.height())};
}

void DeleteFilesByMask(const QString& directory, const QString& mask) {
    QDir dir(directory);
    const QStringList names = dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
}

QString LongFileName(const QString& path) {
    if (path.isEmpty()) return path;
    return AbsoluteName(path, CurrentDirectory());
}

bool IsBareFileName(const QString& name) { return !name.contains(u'/'); }

namespace {
// A folder we made for ourselves: a real folder (not a link), ours, for us alone.
bool Private(const QString& path) {
    struct stat st;
    if (::lstat(NameBytes(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

bool MakePrivate(const QString& path) {
    const QByteArray native = NameBytes(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    return Private(path);
}
} // namespace

namespace {
// A folder named by an environment variable, when it is one whose name Qt's file classes can
// take: absolute and in UTF-8 (the private folder's files are opened by those classes too).
QString FolderFromEnvironment(const char* variable) {
    const QString folder = NameFromEnvironment(variable);
    if (folder.isEmpty() || HasEscapedBytes(folder) || !QDir::isAbsolutePath(folder) ||
        !QFileInfo(folder).isDir())
        return {};
    return QDir::cleanPath(folder);
}
} // namespace

QString TempDirectory() {
    const QString runtime = FolderFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString dir = runtime + "/quorvane";
        if (MakePrivate(dir)) return dir + '/';
    }
    QString temp = FolderFromEnvironment("TMPDIR");
    if (temp.isEmpty()) temp = "/tmp";
    const QString dir = temp + QString("/quorvane-%1").arg(::getuid());
    return MakePrivate(dir) ? dir + '/' : QString();
}

QString UniqueFileName(const QString& directory, const QString& prefix, const QString& extension) {
    if (directory.isEmpty()) return {};
    for (int n = 1; n < 100000; ++n) {
        const QString name = directory + prefix + QString::number(n) + '.' + extension;
        const int fd =
            ::open(NameBytes(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}
