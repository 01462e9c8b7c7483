#pragma once

#include "settings/reg_file_store.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// An error of the settings store, with its message in the program's own words.
class ERegistryException : public std::runtime_error {
public:
    explicit ERegistryException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

    static ERegistryException CannotCreateKey(const QString& path);
    static ERegistryException CannotWrite(const QString& name);
    static ERegistryException CannotRead(const QString& name);
    static ERegistryException WrongType(const QString& name);

private:
    QString message_;
};

enum class TRootKey { CurrentUser, ClassesRoot };

// The settings store: keys with named string, integer and double values under two roots.
// A store object serves one operation: it reads the file when first needed and writes its
// changes together when the key is closed, the root changes or the object goes.
class TRegistry {
public:
    TRegistry();
    ~TRegistry(); // writes what is still pending; a failure is reported on standard error
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    TRootKey RootKey() const { return root_; }
    void SetRootKey(TRootKey root); // closes the open key

    bool OpenKey(const QString& path, bool create);
    void CreateKey(const QString& path);
    bool KeyExists(const QString& path);
    void CloseKey(); // throws ERegistryException when the changes cannot be written
    QString CurrentPath() const;

    bool ValueExists(const QString& name);
    QString ReadString(const QString& name);
    int ReadInteger(const QString& name);
    double ReadFloat(const QString& name);
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void WriteFloat(const QString& name, double value);
    bool DeleteValue(const QString& name);
    bool DeleteKey(const QString& path);
    bool HasSubKeys();
    QStringList GetValueNames();

    // The file of a root.
    static QString StoreFile(TRootKey root);

private:
    RegKey& Tree();
    QStringList Resolve(const QString& path) const;
    RegKey* OpenedKey();
    const RegValue& ValueToRead(const QString& name, RegType type);
    void Write(const RegValue& value);
    bool Writable();
    void Change(RegChange change);
    void Commit();

    TRootKey root_ = TRootKey::CurrentUser;
    std::optional<QStringList> openKey_;
    std::unique_ptr<RegFileStore> store_;
    std::unique_ptr<RegKey> tree_;
    std::optional<bool> writable_;
    std::vector<RegChange> pending_;
};
