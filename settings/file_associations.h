#pragma once

#include <QString>
#include <QStringList>

// The program's file types and context-menu entries in the classes root of the store, and the
// previous owners of the extensions it took (Types and Names under the per-user root). Every
// step opens the store for itself. Store errors are not caught: they end the step with
// ERegistryException, and what was written before stays.
class FileAssociations {
public:
    // `exe`: the full path of the running program file, unquoted.
    explicit FileAssociations(QString exe);

    const QString& Exe() const { return exe_; }
    QString OwnCommand() const; // exe + " %1"

    // The ten extensions offered when the store has no list.
    static QStringList DefaultExtensions();
    // The list as stored (the value names of Types), or the defaults when there is none.
    static QStringList StoredExtensions();

    // \.EXT names EXTfile and its open command is ours.
    bool IsAssociated(const QString& ext) const;
    // \.EXT names any type whose open command is ours.
    bool IsMyAssociation(const QString& ext) const;
    // The open command of the type \.EXT names; empty when a key is missing.
    QString CommStr(const QString& ext) const;

    // The type name the extension has now; empty when \.EXT is missing.
    QString OldNameType(const QString& ext) const;
    // The open command of that type, unless it already is a program of our file name.
    QString OldCommLine(const QString& oldType) const;

    // Takes the extension: records its previous owner, then points it at EXTfile with our
    // command.
    void Take(const QString& ext) const;
    // Records a previous owner in Types and Names: a new value is always written, an existing
    // one only overwritten by a non-empty text.
    static void SaveOldExt(const QString& ext, const QString& command, const QString& type);
    // Gives the extension back to its recorded owner and prunes what was ours.
    void DeleteAssociation(const QString& ext) const;
    // Removes the keys of EXTfile from the deepest up, stopping at a key with other subkeys.
    static void DeleteRegKey(const QString& ext);
    // The list persisted: an empty backup for an extension that has none yet.
    static void KeepListed(const QString& ext);
    // Forgets the extensions of Types that left the list, giving back the ones still ours.
    void DeleteLostExts(const QStringList& list) const;
    // Deletes the extension's values in Types and Names.
    static void DeleteExtension(const QString& ext);

    // The two context-menu entries: for every file (with the file) and for folders (without).
    void SetContextMenus(bool allFiles, bool folders) const;
    bool AllFilesEntryPresent() const;
    bool FolderEntryPresent() const;

private:
    QString exe_;
};
