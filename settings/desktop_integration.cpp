/*
 * Brings the user's desktop in line with the program's file associations. Follow reads the
 * extensions the store records as taken and the ones the associations now claim, then gives back
 * the surplus before taking the new ones. After that it rewrites the desktop entry, mimeapps.list
 * and the context-menu files. The store keeps two sets of texts: extension to MIME type taken, and
 * MIME type to the default that was current before the program put itself first; an entry in the
 * second set marks a default as the program's own. File failures are gathered as messages, while a
 * store write that fails throws.
 */
#include "settings/desktop_integration.h"

#include "settings/desktop_files.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <map>
#include <optional>
#include <set>

namespace {

QString EnvFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // An unset or relative variable is ignored, and the fallback is appended to the home folder.
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file whole (beside it, flushed, renamed), so nobody ever reads half of it.
bool WriteWhole(const QString& path, const QByteArray& bytes, QStringList& problems,
                bool executable = false) {
    // Unchanged content is not rewritten, so an unchanged call leaves files and their timestamps
    // alone.
    if (QFile::exists(path) && ReadAll(path) == bytes) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (ok && executable)
        ok = file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (ok) ok = file.commit();
    else file.cancelWriting();
    if (!ok) problems << QString("Не удалось записать файл %1").arg(path);
    return ok;
}

void RemoveFile(const QString& path, QStringList& problems) {
    if (QFile::exists(path) && !QFile::remove(path))
        problems << QString("Не удалось удалить файл %1").arg(path);
}

// Runs a desktop tool; its standard output, or nothing when it cannot run or fails.
std::optional<QString> RunTool(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // Waits at most 30 seconds; a timeout, crash or nonzero exit gives nullopt, just like a
    // missing tool.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The value names of a per-user key with their texts, in the store's order.
std::vector<std::pair<QString, QString>> ReadTexts(const QString& key) {
    std::vector<std::pair<QString, QString>> texts;
    TRegistry reg;
    if (!reg.OpenKey(key, false)) return texts;
    for (const QString& name : reg.GetValueNames())
        texts.emplace_back(name, ReadOrDefault(reg, StringValue{name, {}}));
    return texts;
}

void WriteText(const QString& key, const QString& name, const QString& text) {
    TRegistry reg;
    // Unlike the file helpers, a failure here throws instead of adding to a problem list.
    if (!reg.OpenKey(key, true)) throw ERegistryException::CannotCreateKey(key);
    Write(reg, StringValue{name, {}}, text);
    reg.CloseKey();
}

void DeleteText(const QString& key, const QString& name) {
    TRegistry reg;
    if (!reg.OpenKey(key, false)) return;
    reg.DeleteValue(name);
    reg.CloseKey();
}

} // namespace

DesktopIntegration::DesktopIntegration(const FileAssociations& associations)
    : associations_(associations) {}

QString DesktopIntegration::DataHome() { return EnvFolder("XDG_DATA_HOME", "/.local/share"); }
QString DesktopIntegration::ConfigHome() { return EnvFolder("XDG_CONFIG_HOME", "/.config"); }

QString DesktopIntegration::ApplicationEntryPath() {
    return DataHome() + "/applications/" + kDesktopId;
}

QString DesktopIntegration::MimeAppsPath() { return ConfigHome() + "/mimeapps.list"; }

QString DesktopIntegration::MimePackagePath(const QString& ext) {
    return DataHome() + "/mime/packages/" + OwnMimeType(ext).section(u'/', 1) + ".xml";
}

QStringList DesktopIntegration::MenuEntryPaths(bool folders) {
    // Follow relies on this order: the KDE service menu comes first and the file-manager action
    // second.
    const QString name = folders ? "quorvane-folders.desktop" : "quorvane-files.desktop";
    return {DataHome() + "/kio/servicemenus/" + name, DataHome() + "/file-manager/actions/" + name};
}

DesktopIntegration::TypeFor DesktopIntegration::MimeTypeFor(const QString& ext) {
    const QMimeType known =
        QMimeDatabase().mimeTypeForFile("file." + ext.toLower(), QMimeDatabase::MatchExtension);
    const QString own = OwnMimeType(ext);
    // A database type is used only when it is real and not the generic default. Once our own
    // package is installed, the lookup returns our own type, and it still counts as ours, so its
    // package keeps being managed.
    if (known.isValid() && !known.isDefault() && known.name() != own) return {known.name(), false};
    return {own, true};
}

QString DesktopIntegration::CurrentDefault(const QString& mimeType) {
    // The answer of xdg-mime comes first; otherwise the first id in mimeapps.list is used, or an
    // empty string when there is none.
    if (const auto reported = RunTool("xdg-mime", {"query", "default", mimeType})) return *reported;
    const QStringList ids = DefaultsOf(ReadAll(MimeAppsPath()), mimeType);
    return ids.isEmpty() ? QString() : ids.first();
}

QStringList DesktopIntegration::Follow() const {
    QStringList problems;
    const QString id = kDesktopId;

    // What the desktop holds now, and what the store says it should.
    std::map<QString, QString> held; // extension → MIME type
    for (const auto& [ext, type] : ReadTexts(mime_types::key)) held[ext] = type;
    std::set<QString> wanted;
    {
        QStringList candidates;
        for (const auto& [ext, type] : held) candidates << ext;
        {
            TRegistry reg;
            if (reg.OpenKey(types::key, false)) candidates << reg.GetValueNames();
        }
        // An extension stays wanted only while it can have a glob and the associations still claim
        // it, so a held extension failing either test is given back below.
        for (const QString& ext : candidates)
            if (CanHaveGlob(ext) && associations_.IsMyAssociation(ext)) wanted.insert(ext);
    }

    bool packagesChanged = false;
    QByteArray mimeapps = ReadAll(MimeAppsPath());
    const QByteArray mimeappsBefore = mimeapps;

    // Give back first: a type another taken extension still uses stays ours.
    for (auto it = held.begin(); it != held.end();) {
        const auto& [ext, type] = *it;
        if (wanted.count(ext)) {
            ++it;
            continue;
        }
        const QString package = MimePackagePath(ext);
        if (type == OwnMimeType(ext) && QFile::exists(package)) {
            RemoveFile(package, problems);
            packagesChanged = true;
        }
        const QString givenType = type;
        DeleteText(mime_types::key, ext);
        it = held.erase(it);
        bool stillUsed = false;
        // The extension is erased before this check so it does not count itself; giving back htm
        // keeps the text/html default while html still holds that type.
        for (const auto& [otherExt, otherType] : held)
            stillUsed = stillUsed || otherType == givenType;
        if (!stillUsed) {
            // Only a default the program put there goes: one the user chose stays.
            bool putByUs = false;
            {
                TRegistry reg;
                // A recorded previous default marks the entry as one the program put there.
                putByUs = reg.OpenKey(mime_defaults::key, false) && reg.ValueExists(givenType);
            }
            if (putByUs) mimeapps = RemoveDefault(mimeapps, givenType, id);
            DeleteText(mime_defaults::key, givenType);
        }
    }

    // Then take: the type, its package where it is ours, the previous default recorded.
    std::vector<QString> taken;
    for (const QString& ext : wanted) {
        if (held.count(ext)) continue;
        const TypeFor type = MimeTypeFor(ext);
        if (type.ours) {
            // When the package cannot be written, the extension is left unrecorded, so the next
            // Follow tries again.
            if (!WriteWhole(MimePackagePath(ext), MimePackage(ext, type.mimeType), problems))
                continue;
            packagesChanged = true;
        }
        held[ext] = type.mimeType;
        WriteText(mime_types::key, ext, type.mimeType);
        // Two extensions can add the same type twice; on the second pass the id already leads the
        // list, and the check below skips it.
        taken.push_back(type.mimeType);
    }
    if (packagesChanged) {
        const QString database = DataHome() + "/mime";
        QDir().mkpath(database + "/packages");
        // The database is rebuilt once, after all package changes.
        if (!RunTool("update-mime-database", {database}))
            problems << "Не удалось обновить базу типов файлов (update-mime-database)";
    }

    // The desktop entry lists every type held; with none it goes.
    std::set<QString> types;
    for (const auto& [ext, type] : held) types.insert(type);
    if (types.empty()) {
        RemoveFile(ApplicationEntryPath(), problems);
    } else {
        WriteWhole(ApplicationEntryPath(),
                   ApplicationEntry(associations_.Exe(), QStringList(types.begin(), types.end())),
                   problems);
    }
    for (const QString& type : taken) {
        // No record is made here, so a later give-back leaves this default alone.
        if (DefaultsOf(mimeapps, type).value(0) == id) continue; // the user's own choice
        // The previous default is queried before mimeapps.list is written, because xdg-mime reads
        // the file on disk; an empty result is still recorded, since only the record's presence
        // matters.
        WriteText(mime_defaults::key, type, CurrentDefault(type));
        mimeapps = PutDefault(mimeapps, type, id);
    }
    if (mimeapps != mimeappsBefore) WriteWhole(MimeAppsPath(), mimeapps, problems);

    // The context-menu entries.
    for (const bool folders : {false, true}) {
        const bool present =
            folders ? associations_.FolderEntryPresent() : associations_.AllFilesEntryPresent();
        const MenuTarget target = folders ? MenuTarget::Folders : MenuTarget::AllFiles;
        const QStringList paths = MenuEntryPaths(folders);
        if (present) {
            WriteWhole(paths[0], KdeServiceMenu(associations_.Exe(), target), problems, true);
            WriteWhole(paths[1], FileManagerAction(associations_.Exe(), target), problems);
        } else {
            for (const QString& path : paths) RemoveFile(path, problems);
        }
    }
    return problems;
}
