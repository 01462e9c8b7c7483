#pragma once

#include <QString>

// The program's keys under the per-user root.
namespace store_keys {
inline const QString kOptions = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Options");
inline const QString kFiles = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Files");
inline const QString kScreens = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Screens");
inline const QString kPages = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Pages");
inline const QString kMarges = QStringLiteral("\\Software\\Brenmoor\\Tamsel\\Marges");
} // namespace store_keys
