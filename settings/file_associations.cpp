/*
 * Reads and rewrites the program's file types and context-menu entries in the classes root of the
 * store, and keeps each taken extension's previous owner in Types (its command) and Names (its
 * type name) under the per-user root. Take looks up the old owner through OldNameType and
 * OldCommLine, points the extension at its own type, then records that owner with SaveOldExt.
 * DeleteAssociation reads those records back to restore the owner, and DeleteRegKey prunes the own
 * type's keys. Every function opens its own TRegistry, so calls share no state beyond the store
 * itself.
 */
#include "settings/file_associations.h"

#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <QFileInfo>

namespace {

// Opening with creation on; a false result becomes an exception, so callers never write into a key
// that is not open.
void OpenForWriting(TRegistry& reg, const QString& key) {
    if (!reg.OpenKey(key, true)) throw ERegistryException::CannotCreateKey(key);
}

// The default value of a key of the classes root; empty when the key is missing.
QString ClassesDefault(const QString& key) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    if (!reg.OpenKey(key, false)) return {};
    return ReadOrDefault(reg, classes::Default);
}

void SetClassesDefault(const QString& key, const QString& data) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    OpenForWriting(reg, key);
    Write(reg, classes::Default, data);
    reg.CloseKey();
}

bool SameTypeName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value of Types or Names; empty when the key or the value is missing.
QString Backup(const QString& key, const QString& ext) {
    TRegistry reg;
    if (!reg.OpenKey(key, false)) return {};
    return ReadOrDefault(reg, StringValue{ext, {}});
}

} // namespace

FileAssociations::FileAssociations(QString exe) : exe_(std::move(exe)) {}

QString FileAssociations::OwnCommand() const { return classes::OpenCommand(exe_); }

QStringList FileAssociations::DefaultExtensions() {
    return {"TXT", "LOG", "CFG", "DIZ", "NFO", "LST", "INI", "EXC", "DIC", "SCP"};
}

QStringList FileAssociations::StoredExtensions() {
    TRegistry reg;
    if (reg.OpenKey(types::key, false)) {
        const QStringList names = reg.GetValueNames();
        // An existing but empty Types key counts as no list, so the ten defaults are offered
        // again.
        if (!names.isEmpty()) return names;
    }
    return DefaultExtensions();
}

bool FileAssociations::IsAssociated(const QString& ext) const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    if (!reg.OpenKey(classes::ExtKey(ext), false)) return false;
    // Stricter than IsMyAssociation: the extension must name exactly the own type (EXTfile), not
    // merely some type whose command is ours.
    if (ReadOrDefault(reg, classes::Default) != classes::OwnType(ext)) return false;
    reg.CloseKey();
    if (!reg.OpenKey(classes::OpenCommandKey(classes::OwnType(ext)), false)) return false;
    return ReadOrDefault(reg, classes::Default) == OwnCommand();
}

bool FileAssociations::IsMyAssociation(const QString& ext) const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    if (!reg.OpenKey(classes::ExtKey(ext), false)) return false;
    const QString type = ReadOrDefault(reg, classes::Default);
    reg.CloseKey();
    // Follows whatever type \.EXT names, so an extension pointing at another type that runs our
    // command still counts as ours.
    if (!reg.OpenKey(classes::OpenCommandKey(type), false)) return false;
    return ReadOrDefault(reg, classes::Default) == OwnCommand();
}

QString FileAssociations::CommStr(const QString& ext) const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    if (!reg.OpenKey(classes::ExtKey(ext), false)) return {};
    const QString type = ReadOrDefault(reg, classes::Default);
    reg.CloseKey();
    if (!reg.OpenKey(classes::OpenCommandKey(type), false)) return {};
    return ReadOrDefault(reg, classes::Default);
}

QString FileAssociations::OldNameType(const QString& ext) const {
    return ClassesDefault(classes::ExtKey(ext));
}

QString FileAssociations::OldCommLine(const QString& oldType) const {
    if (oldType.isEmpty()) return {};
    const QString command = ClassesDefault(classes::OpenCommandKey(oldType));
    // A command of a program of our name (this one elsewhere, an older copy) is not worth
    // giving back.
    if (command.contains(QFileInfo(exe_).fileName())) return {};
    return command;
}

void FileAssociations::Take(const QString& ext) const {
    QString type = OldNameType(ext);
    const QString command = OldCommLine(type);
    // When the extension already names the own type and no foreign command was found, there is no
    // previous owner worth recording, so the type is cleared instead of being saved as its own
    // owner; e.g. a second Take of TXT finds TXTfile with our command and passes two empty texts.
    if (command.isEmpty() && SameTypeName(type, classes::OwnType(ext))) type.clear();
    SetClassesDefault(classes::ExtKey(ext), classes::OwnType(ext));
    SetClassesDefault(classes::OpenCommandKey(classes::OwnType(ext)), OwnCommand());
    // The backup is written after the new association; SaveOldExt keeps an earlier non-empty
    // record when these texts are empty.
    SaveOldExt(ext, command, type);
}

void FileAssociations::SaveOldExt(const QString& ext, const QString& command, const QString& type) {
    TRegistry reg;
    for (const auto& [key, data] : {std::pair{types::key, command}, std::pair{names::key, type}}) {
        OpenForWriting(reg, key);
        const StringValue value{ext, {}};
        // A missing value is always created, even empty, which keeps the extension listed in
        // Types; an existing one is overwritten only by non-empty data, so the first recorded
        // owner survives repeated takes.
        if (!reg.ValueExists(ext) || !data.isEmpty()) Write(reg, value, data);
        reg.CloseKey();
    }
}

void FileAssociations::DeleteAssociation(const QString& ext) const {
    const QString command = Backup(types::key, ext);
    const QString type = Backup(names::key, ext);
    // A recorded type name means the extension had an owner, and it is pointed back at that type.
    if (!type.isEmpty()) {
        SetClassesDefault(classes::ExtKey(ext), type);
        // A foreign type no longer needs our EXTfile keys; when the previous owner itself used the
        // name EXTfile, the keys stay and only the recorded command goes back into its open verb.
        if (!SameTypeName(type, classes::OwnType(ext))) DeleteRegKey(ext);
        else SetClassesDefault(classes::OpenCommandKey(classes::OwnType(ext)), command);
        return;
    }
    {
        TRegistry reg;
        reg.SetRootKey(TRootKey::ClassesRoot);
        OpenForWriting(reg, classes::ExtKey(ext));
        const bool keep = reg.HasSubKeys(); // a template for new files, say
        reg.CloseKey();
        if (!keep) reg.DeleteKey(classes::ExtKey(ext));
    }
    DeleteRegKey(ext);
}

void FileAssociations::DeleteRegKey(const QString& ext) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    // The keys come from the deepest up; the first one with subkeys ends the loop, because every
    // key above it contains it and must stay too.
    for (const QString& key : classes::OwnTypeKeys(ext)) {
        OpenForWriting(reg, key);
        const bool inUse = reg.HasSubKeys(); // another verb, an icon
        reg.CloseKey();
        if (inUse) return;
        reg.DeleteKey(key);
        reg.CloseKey();
    }
}

void FileAssociations::KeepListed(const QString& ext) {
    TRegistry reg;
    for (const QString& key : {types::key, names::key}) {
        OpenForWriting(reg, key);
        // Only a missing value is added, so an existing backup is never cleared.
        if (!reg.ValueExists(ext)) Write(reg, StringValue{ext, {}}, {});
        reg.CloseKey();
    }
}

void FileAssociations::DeleteLostExts(const QStringList& list) const {
    QStringList stored;
    {
        TRegistry reg;
        // A missing Types key leaves the stored list empty, and nothing is forgotten.
        if (reg.OpenKey(types::key, false)) stored = reg.GetValueNames();
    }
    for (const QString& ext : stored) {
        // The comparison is case-sensitive.
        if (list.contains(ext)) continue;
        // Only an extension still opening with us is given back; its backups are deleted right
        // after in either case, so DeleteAssociation must run first to read them.
        if (IsMyAssociation(ext)) DeleteAssociation(ext);
        DeleteExtension(ext);
    }
}

void FileAssociations::DeleteExtension(const QString& ext) {
    TRegistry reg;
    for (const QString& key : {types::key, names::key}) {
        if (!reg.OpenKey(key, false)) continue;
        reg.DeleteValue(ext);
        reg.CloseKey();
    }
}

void FileAssociations::SetContextMenus(bool allFiles, bool folders) const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    // The files entry gets the open command with the file argument plus a caption; the folder
    // entry below gets the bare program path, which FolderEntryPresent compares against.
    if (allFiles) {
        SetClassesDefault(classes::kFilesEntryCommand, OwnCommand());
        SetClassesDefault(classes::kFilesEntry, classes::kFilesEntryCaption);
    } else {
        // Both deletions go through the classes root opened at the top: the command key first,
        // then the entry key.
        reg.DeleteKey(classes::kFilesEntryCommand);
        reg.DeleteKey(classes::kFilesEntry);
        reg.CloseKey();
    }
    if (folders) {
        SetClassesDefault(classes::kFolderEntryCommand, exe_);
    } else {
        reg.DeleteKey(classes::kFolderEntryCommand);
        reg.DeleteKey(classes::kFolderEntry);
        reg.CloseKey();
    }
}

bool FileAssociations::AllFilesEntryPresent() const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    // Present only when the stored command equals ours exactly, so an entry left by a copy of the
    // program elsewhere reads as absent.
    return reg.OpenKey(classes::kFilesEntryCommand, false) &&
           ReadOrDefault(reg, classes::Default) == OwnCommand();
}

bool FileAssociations::FolderEntryPresent() const {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    return reg.OpenKey(classes::kFolderEntryCommand, false) &&
           ReadOrDefault(reg, classes::Default) == exe_;
}
