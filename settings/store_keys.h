#pragma once

#include <QString>

// The program's keys under the per-user root.
namespace store_keys {
inline const QString kOptions = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Options");
inline const QString kFiles = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Files");
inline const QString kScreens = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Screens");
inline const QString kPages = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Pages");
inline const QString kMarges = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Marges");
inline const QString kTypes = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Types");
inline const QString kNames = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Names");
// What the desktop was given for the taken extensions: each extension's MIME type, and for
// each MIME type the default application it had before.
inline const QString kMimeTypes = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\MimeTypes");
inline const QString kMimeDefaults = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\MimeDefaults");
} // namespace store_keys
