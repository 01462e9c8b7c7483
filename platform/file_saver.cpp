#include "platform/file_saver.h"

#include "core/stream_error.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
// The file a save really replaces: the target of a symbolic link (however many links deep).
QString TargetOf(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}
} // namespace

SaveOutcome SaveFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write) {
    const QString target = TargetOf(path);
    const QFileInfo existing(target);
    const bool exists = existing.exists();
    // The mode bits only: the "user" flags say what this process may do, not what the file is.
    const QFileDevice::Permissions permissions =
        existing.permissions() &
        (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const bool readOnly = exists && !(permissions & QFileDevice::WriteOwner);
    // A read-only file is saved over: made writable for the save, its permissions put back.
    if (readOnly) QFile::setPermissions(target, permissions | QFileDevice::WriteOwner);
    auto restore = [&] {
        if (exists) QFile::setPermissions(target, permissions);
    };

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        restore();
        return SaveOutcome::CannotOpen;
    }
    try {
        write(file);
    } catch (const EStreamError&) {
        file.cancelWriting();
        restore();
        return SaveOutcome::WriteFailed;
    }
    const bool committed = file.commit();
    restore();
    return committed ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
}
