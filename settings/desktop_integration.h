#pragma once

#include "settings/file_associations.h"

#include <QString>
#include <QStringList>

// Makes the freedesktop desktop follow the file types and context-menu entries that the
// classes root of the store gives the program: a desktop entry, the program as the default
// application of each taken extension's MIME type (a type of its own declared where the MIME
// database has none), and the file-manager menu entries. Everything is written in the user's
// own folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME), each file replaced atomically; in files of
// other programs (mimeapps.list) only the program's own entries change. Giving a type back
// takes the program out of its default applications, so the previous default is the default
// again, and removes the type's package when the program declared it.
class DesktopIntegration {
public:
    explicit DesktopIntegration(const FileAssociations& associations);

    static constexpr const char* kDesktopId = "quorvane.desktop";

    // Brings the desktop in line with the store. Returns what could not be done, in Russian
    // (empty when everything was done). Store errors end it with ERegistryException.
    QStringList Follow() const;

    // The folders and files it writes.
    static QString DataHome();   // $XDG_DATA_HOME or ~/.local/share
    static QString ConfigHome(); // $XDG_CONFIG_HOME or ~/.config
    static QString ApplicationEntryPath();
    static QString MimeAppsPath();
    static QString MimePackagePath(const QString& ext);
    static QStringList MenuEntryPaths(bool folders); // KDE service menu, file-manager action

private:
    struct TypeFor {
        QString mimeType;
        bool ours = false; // declared by the program
    };
    static TypeFor MimeTypeFor(const QString& ext);
    static QString CurrentDefault(const QString& mimeType);

    const FileAssociations& associations_;
};
