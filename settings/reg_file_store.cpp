/*
 * Reads and writes one store file shared by several processes. Load parses it without a lock, and
 * only when the parse reports problems takes the lock, reads again and repairs. Commit always
 * takes the lock, reads afresh, repairs, replays its RegChange list onto the new tree and replaces
 * the file whole through QSaveFile. StoreLock, an flock on a hidden file beside the store, orders
 * the writers, and KeepAside copies a damaged file away before it is overwritten.
 */
#include "settings/reg_file_store.h"

#include "settings/reg_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An exclusive lock on a file beside the store, held for the life of the object.
class StoreLock {
public:
    explicit StoreLock(const QString& storePath) {
        const QFileInfo info(storePath);
        const QByteArray lockPath =
            QFile::encodeName(info.dir().filePath("." + info.fileName() + ".lock"));
        // The lock file is created on first use and never removed; for a store user.reg it is
        // .user.reg.lock in the same folder.
        fd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // flock waits until no other holder remains; if it fails, the descriptor is dropped so
        // Held reports false.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool ReadWhole(const QString& path, QByteArray& bytes) {
    QFile file(path);
    // A missing file reads as no bytes, so a store that was never written is an empty tree rather
    // than an error.
    if (!file.exists()) {
        bytes.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return true;
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write discards the temporary file, so the old file stays whole.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void Say(const QString& message) {
    std::fprintf(stderr, "quorvane: %s\n", message.toLocal8Bit().constData());
}

// Copies a damaged file aside under a name of its own; returns that name, or an empty
// string when no copy could be made.
QString KeepAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    // Names tried are path.damaged-<stamp>, then -1 up to -99 for files damaged within the same
    // second; the first free name is used, and a failed copy there gives an empty result without
    // trying further.
    for (int n = 0; n < 100; ++n) {
        const QString aside = path + ".damaged-" + stamp + (n ? QString("-%1").arg(n) : QString());
        if (QFile::exists(aside)) continue;
        return QFile::copy(path, aside) ? aside : QString();
    }
    return {};
}

struct ReadResult {
    std::unique_ptr<RegKey> root = std::make_unique<RegKey>();
    bool readable = true;
    QStringList problems;
};

ReadResult ReadTree(const QString& path) {
    ReadResult result;
    QByteArray bytes;
    result.readable = ReadWhole(path, bytes);
    // An unreadable file leaves both the tree and the problems empty, so callers tell it apart
    // only by readable.
    if (!result.readable) Say(QString("не удалось прочитать файл настроек %1").arg(path));
    else result.problems = reg_format::Read(bytes, *result.root).problems;
    return result;
}

// With the lock held: a damaged file is kept aside and replaced by what could be read of it.
void Repair(const QString& path, const ReadResult& read) {
    if (read.problems.isEmpty()) return;
    const QString aside = KeepAside(path);
    // The file is replaced by the re-serialised tree only once a copy of the damaged original
    // exists; otherwise it is left as it is and only reported.
    if (!aside.isEmpty() && WriteWhole(path, reg_format::Write(*read.root)))
        Say(QString("файл настроек %1 повреждён (%2); прочитано, что удалось, прежний файл "
                    "сохранён как %3")
                .arg(path, read.problems.first(), aside));
    else
        Say(QString("файл настроек %1 повреждён (%2); прочитано, что удалось")
                .arg(path, read.problems.first()));
}

} // namespace

QString SettingsDirectory() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
    return base + "/quorvane";
}

void ApplyChange(RegKey& root, const RegChange& change) {
    switch (change.kind) {
    case RegChange::CreateKey: root.Create(change.path); break;
    // The key is created or found first, so a value can be set under a path that does not exist
    // yet.
    case RegChange::SetValue: root.Create(change.path)->SetValue(change.value); break;
    case RegChange::DeleteValue:
        // A value under a key that no longer exists is already gone, so nothing happens.
        if (RegKey* key = root.Find(change.path)) key->RemoveValue(change.value.name);
        break;
    case RegChange::DeleteKey: root.Remove(change.path); break;
    }
}

std::unique_ptr<RegKey> RegFileStore::Load() const {
    ReadResult read = ReadTree(path_);
    if (read.problems.isEmpty()) return std::move(read.root);
    // The first reader that meets a damaged file repairs it, under the lock and from a
    // fresh read, since a writer may have replaced it meanwhile.
    if (!Writable()) {
        Say(QString("файл настроек %1 повреждён (%2); прочитано, что удалось")
                .arg(path_, read.problems.first()));
        return std::move(read.root);
    }
    StoreLock lock(path_);
    // Without the lock, the first read is returned unrepaired.
    if (!lock.Held()) return std::move(read.root);
    // The file is read again under the lock, since another writer may have replaced it after the
    // first read.
    read = ReadTree(path_);
    Repair(path_, read);
    return std::move(read.root);
}

bool RegFileStore::Writable() const {
    const QFileInfo file(path_);
    const QString dir = file.absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir)) return false;
        // A newly made folder is readable, writable and searchable by its owner only.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    // The folder needs both write and search access, because QSaveFile creates its temporary file
    // there and renames it over the store.
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0) return false;
    // A file that does not exist yet is writable whenever its folder is.
    return !file.exists() || ::access(QFile::encodeName(path_).constData(), W_OK) == 0;
}

bool RegFileStore::Commit(const std::vector<RegChange>& changes) const {
    // With no changes, nothing is locked, read or written.
    if (changes.empty()) return true;
    if (!Writable()) return false;
    StoreLock lock(path_);
    if (!lock.Held()) return false;
    const ReadResult read = ReadTree(path_);
    if (!read.readable) return false; // never replace a file that could not be read
    // Repairing first keeps a copy of a damaged original before it is overwritten by the changes
    // applied to what could be read.
    Repair(path_, read);
    for (const RegChange& change : changes) ApplyChange(*read.root, change);
    return WriteWhole(path_, reg_format::Write(*read.root));
}
