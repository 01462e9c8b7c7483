#pragma once

#include "settings/reg_tree.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One change of an operation on the store, replayed onto a fresh read of the file.
struct RegChange {
    enum Kind { CreateKey, SetValue, DeleteValue, DeleteKey } kind;
    QStringList path;
    RegValue value; // SetValue: the value; DeleteValue: its name
};

void ApplyChange(RegKey& root, const RegChange& change);

// The file behind one root of the store. Several programs share it: a writer holds a lock
// (released by the kernel should the writer die), reads the file afresh, applies only its
// own changes and replaces the file whole (a temporary file in the same folder, flushed and
// renamed), so no write is lost and no reader ever sees half a file.
class RegFileStore {
public:
    explicit RegFileStore(QString filePath) : path_(std::move(filePath)) {}

    const QString& Path() const { return path_; }

    // What can be read of the file now; a missing file is an empty store. A damaged file is
    // kept aside under another name, what could be read of it takes its place, and a line on
    // standard error says so.
    std::unique_ptr<RegKey> Load() const;

    // Whether changes can be written: the folder exists or can be made, and neither it nor
    // the file is read-only.
    bool Writable() const;

    // Applies the changes to the file. False when the file could not be written; the file
    // is then as it was.
    bool Commit(const std::vector<RegChange>& changes) const;

private:
    QString path_;
};

// $XDG_CONFIG_HOME/quorvane (by default ~/.config/quorvane).
QString SettingsDirectory();
