#pragma once

// Reading and writing keys of the store directly, as another program (or the user) would.
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Texts read in failure messages as they are.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PutDefault(TRootKey root, const QString& key, const QString& data) {
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString({}, data);
    reg.CloseKey();
}
inline void PutClasses(const QString& key, const QString& data) {
    PutDefault(TRootKey::ClassesRoot, key, data);
}
inline void MakeClassesKey(const QString& key) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    reg.CreateKey(key);
}
inline bool ClassesKeyExists(const QString& key) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    return reg.KeyExists(key);
}
// The default value of a classes-root key; nothing when the key or the value is missing.
inline std::optional<QString> ClassesDefault(const QString& key) {
    TRegistry reg;
    reg.SetRootKey(TRootKey::ClassesRoot);
    if (!reg.OpenKey(key, false) || !reg.ValueExists({})) return std::nullopt;
    return reg.ReadString({});
}
// A string value of a per-user key; nothing when missing.
inline std::optional<QString> UserString(const QString& key, const QString& name) {
    TRegistry reg;
    if (!reg.OpenKey(key, false) || !reg.ValueExists(name)) return std::nullopt;
    return reg.ReadString(name);
}
inline void PutUserString(const QString& key, const QString& name, const QString& data) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, data);
    reg.CloseKey();
}
inline QStringList UserValueNames(const QString& key) {
    TRegistry reg;
    return reg.OpenKey(key, false) ? reg.GetValueNames() : QStringList();
}
