/*
 * Keeps a settings tree in memory, loaded from its root's file on first use, and records each
 * change twice. The change is applied to the tree at once, so later reads see it, and it is also
 * queued in pending_ to be written as one batch. A path resolves against the open key unless it
 * starts with a backslash. The batch is committed when the key is closed, when the root changes
 * and when the object is destroyed. A failed commit drops the tree so that the next access reloads
 * the file, then throws CannotWrite naming the first queued change.
 */
#include "settings/tregistry.h"

#include <QtEndian>

#include <cstdio>
#include <cstring>

ERegistryException ERegistryException::CannotCreateKey(const QString& path) {
    return ERegistryException(QString("Не удалось создать ключ %1").arg(path));
}
ERegistryException ERegistryException::CannotWrite(const QString& name) {
    return ERegistryException(QString("Не удалось присвоить данные в '%1'").arg(name));
}
ERegistryException ERegistryException::CannotRead(const QString& name) {
    return ERegistryException(QString("Не удалось получить данные от '%1'").arg(name));
}
ERegistryException ERegistryException::WrongType(const QString& name) {
    return ERegistryException(QString("Недопустимый тип даты для '%1'").arg(name));
}

namespace {
RegValue Named(const QString& name, RegType type) {
    RegValue v;
    v.name = name;
    v.type = type;
    return v;
}
} // namespace

QString TRegistry::StoreFile(TRootKey root) {
    return SettingsDirectory() + (root == TRootKey::CurrentUser ? "/user.reg" : "/classes.reg");
}

TRegistry::TRegistry() = default;

// Commit can throw. The destructor catches that so no exception escapes, and prints the message
// instead.
TRegistry::~TRegistry() {
    try {
        Commit();
    } catch (const ERegistryException& e) {
        std::fprintf(stderr, "quorvane: %s\n", e.Message().toLocal8Bit().constData());
    }
}

// CloseKey runs first, so pending changes are committed even when the root stays the same.
// Switching roots drops the store, the tree and the cached writability, so all three come from the
// new root's file on next use.
void TRegistry::SetRootKey(TRootKey root) {
    CloseKey();
    if (root == root_) return;
    root_ = root;
    store_.reset();
    tree_.reset();
    writable_.reset();
}

// The store and the tree are created together, so store_ is always set whenever tree_ is. After a
// failed commit resets tree_, this path builds both again.
RegKey& TRegistry::Tree() {
    if (!tree_) {
        store_ = std::make_unique<RegFileStore>(StoreFile(root_));
        tree_ = store_->Load();
    }
    return *tree_;
}

// Tree() is called first because it creates store_. The answer is then cached until the root
// changes.
bool TRegistry::Writable() {
    Tree();
    if (!writable_) writable_ = store_->Writable();
    return *writable_;
}

// A path with a leading backslash is taken from the root. Any other path is appended to the open
// key's names, or taken from the root when no key is open.
QStringList TRegistry::Resolve(const QString& path) const {
    QStringList names = SplitKeyPath(path);
    if (!path.startsWith(u'\\') && openKey_) names = *openKey_ + names;
    return names;
}

QString TRegistry::CurrentPath() const { return openKey_ ? openKey_->join(u'\\') : QString(); }

// The tree changes before the change is queued, so reads through this object already see values
// that have not been written yet.
void TRegistry::Change(RegChange change) {
    ApplyChange(Tree(), change);
    pending_.push_back(std::move(change));
}

void TRegistry::Commit() {
    if (pending_.empty()) return;
    // The first change is copied here because pending_ is cleared before the error message is
    // built from it.
    const RegChange first = pending_.front();
    const bool written = store_->Commit(pending_);
    pending_.clear();
    if (!written) {
        tree_.reset(); // what this object believed written is not: read the file again
        throw ERegistryException::CannotWrite(first.kind == RegChange::SetValue ||
                                                      first.kind == RegChange::DeleteValue
                                                  ? first.value.name
                                                  : first.path.join(u'\\'));
    }
}

// With create false, a missing key returns false and the open key stays as it was. With create
// true, the key is created only when the store is writable. On success the resolved names become
// the open key, which then serves relative paths and every value call.
bool TRegistry::OpenKey(const QString& path, bool create) {
    const QStringList names = Resolve(path);
    if (!Tree().Find(names)) {
        if (!create || !Writable()) return false;
        Change({RegChange::CreateKey, names, {}});
    }
    openKey_ = names;
    return true;
}

// An existing key is not an error, and the open key is not changed. An empty resolved path or a
// read-only store throws CannotCreateKey.
void TRegistry::CreateKey(const QString& path) {
    const QStringList names = Resolve(path);
    if (Tree().Find(names)) return;
    if (names.isEmpty() || !Writable()) throw ERegistryException::CannotCreateKey(path);
    Change({RegChange::CreateKey, names, {}});
}

bool TRegistry::KeyExists(const QString& path) { return Tree().Find(Resolve(path)) != nullptr; }

void TRegistry::CloseKey() {
    // The key is cleared before Commit, so it counts as closed even when Commit throws.
    openKey_.reset();
    Commit();
}

// Looked up afresh on each call. A null result means that no key is open or that the open key no
// longer exists in the tree.
RegKey* TRegistry::OpenedKey() { return openKey_ ? Tree().Find(*openKey_) : nullptr; }

bool TRegistry::ValueExists(const QString& name) {
    const RegKey* key = OpenedKey();
    return key && key->FindValue(name);
}

// A missing key or value throws CannotRead, and a value of another type throws WrongType.
const RegValue& TRegistry::ValueToRead(const QString& name, RegType type) {
    const RegKey* key = OpenedKey();
    const RegValue* value = key ? key->FindValue(name) : nullptr;
    if (!value) throw ERegistryException::CannotRead(name);
    if (value->type != type) throw ERegistryException::WrongType(name);
    return *value;
}

QString TRegistry::ReadString(const QString& name) {
    // An absent string reads as empty instead of throwing. A present value of another type still
    // throws WrongType.
    if (!ValueExists(name)) return {};
    return ValueToRead(name, RegType::String).text;
}

int TRegistry::ReadInteger(const QString& name) {
    return ValueToRead(name, RegType::Integer).integer;
}

// A double is kept as 8 little-endian bytes of a Binary value, and any other size throws
// CannotRead. memcpy moves the bit pattern unchanged.
double TRegistry::ReadFloat(const QString& name) {
    const QByteArray& bytes = ValueToRead(name, RegType::Binary).binary;
    if (bytes.size() != sizeof(double)) throw ERegistryException::CannotRead(name);
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRegistry::Write(const RegValue& value) {
    // Throws when no key is open, when the open key has gone from the tree, or when the store is
    // read-only.
    if (!OpenedKey() || !Writable()) throw ERegistryException::CannotWrite(value.name);
    Change({RegChange::SetValue, *openKey_, value});
}

void TRegistry::WriteString(const QString& name, const QString& text) {
    RegValue v = Named(name, RegType::String);
    v.text = text;
    Write(v);
}

void TRegistry::WriteInteger(const QString& name, int integer) {
    RegValue v = Named(name, RegType::Integer);
    v.integer = integer;
    Write(v);
}

void TRegistry::WriteFloat(const QString& name, double number) {
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    RegValue v = Named(name, RegType::Binary);
    v.binary.resize(sizeof bits);
    qToLittleEndian(bits, v.binary.data());
    Write(v);
}

bool TRegistry::DeleteValue(const QString& name) {
    // Returns false and queues nothing when the value is absent or the store is read-only.
    if (!ValueExists(name) || !Writable()) return false;
    Change({RegChange::DeleteValue, *openKey_, Named(name, RegType::String)});
    return true;
}

bool TRegistry::DeleteKey(const QString& path) {
    const QStringList names = Resolve(path);
    // An empty resolved path is refused, so the root itself is never deleted.
    if (names.isEmpty() || !Tree().Find(names) || !Writable()) return false;
    Change({RegChange::DeleteKey, names, {}});
    return true;
}

bool TRegistry::HasSubKeys() {
    const RegKey* key = OpenedKey();
    return key && !key->SubKeys().empty();
}

QStringList TRegistry::GetValueNames() {
    QStringList names;
    if (const RegKey* key = OpenedKey())
        for (const RegValue& v : key->Values()) names << v.name;
    return names;
}
