#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts of the files through which the freedesktop desktop learns what the program took:
// its desktop entry, the file-manager menu entries, a MIME package for an extension that has
// no type of its own, and the program's lines in mimeapps.list.

// The program file as one argument of a desktop entry's Exec key, quoted and escaped as
// freedesktop desktop entries require (field codes and string escapes included).
QString DesktopExecArgument(const QString& exe);

// The application's desktop entry, associated with `mimeTypes`.
QByteArray ApplicationEntry(const QString& exe, const QStringList& mimeTypes);

enum class MenuTarget { AllFiles, Folders };
// A KDE service menu (kio/servicemenus) and a file-manager action (file-manager/actions) for
// every file (the program with the file) or for folders (the program alone).
QByteArray KdeServiceMenu(const QString& exe, MenuTarget target);
QByteArray FileManagerAction(const QString& exe, MenuTarget target);

// A shared-mime-info package declaring `mimeType` for the files *.ext, in any letter case.
QByteArray MimePackage(const QString& ext, const QString& mimeType);

// The MIME type of ours for an extension that the database does not know: ASCII letters and
// digits as they are, every other character by its code.
QString OwnMimeType(const QString& ext);
// Whether an extension can be given a glob at all (no wildcard, separator or blank in it).
bool CanHaveGlob(const QString& ext);

// mimeapps.list: the program's id put first in the default applications of `mimeType`, and
// taken out again. Every other line stays as it was.
QByteArray PutDefault(const QByteArray& mimeapps, const QString& mimeType, const QString& id);
QByteArray RemoveDefault(const QByteArray& mimeapps, const QString& mimeType, const QString& id);
// The list of default applications of `mimeType` as written in the file; empty when none.
QStringList DefaultsOf(const QByteArray& mimeapps, const QString& mimeType);
