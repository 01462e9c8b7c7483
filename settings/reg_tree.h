#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The keys and values of one root of the settings store, held in memory. Names of keys and
// values are matched without regard to case and keep the spelling they were created with;
// values keep their order of creation.
enum class RegType { String, Integer, Binary };

struct RegValue {
    QString name; // empty: the key's default value
    RegType type = RegType::String;
    QString text;
    qint32 integer = 0;
    QByteArray binary; // the 8 bytes of a double, little-endian

    bool operator==(const RegValue&) const = default;
};

class RegKey {
public:
    explicit RegKey(QString name = {}) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }

    // Values.
    const std::vector<RegValue>& Values() const { return values_; }
    const RegValue* FindValue(const QString& name) const;
    void SetValue(const RegValue& value); // replaces the data of a value of that name
    bool RemoveValue(const QString& name);

    // Subkeys.
    const std::vector<std::unique_ptr<RegKey>>& SubKeys() const { return subkeys_; }
    RegKey* FindSubKey(const QString& name) const;
    RegKey* AddSubKey(const QString& name); // the existing one if there is one
    bool RemoveSubKey(const QString& name);

    // Paths relative to this key, as lists of names.
    RegKey* Find(const QStringList& path);
    RegKey* Create(const QStringList& path);
    bool Remove(const QStringList& path); // with everything below it

private:
    static QString Folded(const QString& name) { return name.toCaseFolded(); }
    void Reindex();

    QString name_;
    std::vector<RegValue> values_;
    QHash<QString, size_t> valueIndex_; // folded name → place in values_
    std::vector<std::unique_ptr<RegKey>> subkeys_;
};

bool SameName(const QString& a, const QString& b);

// Splits "a\b\c" (leading, trailing and doubled backslashes ignored) into names.
QStringList SplitKeyPath(const QString& path);
