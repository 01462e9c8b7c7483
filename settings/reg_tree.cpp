/*
 * Keeps one key of the in-memory settings tree: its values in a vector, in order of creation, with
 * a hash from each case-folded name to its place, and its subkeys as owned children found by a
 * case-insensitive linear search. Find walks a path of names and stops at the first missing one.
 * Create adds each missing name on the way. Remove finds the parent of the last name and drops
 * that subkey with everything below it. The hash holds vector positions, so it must be rebuilt
 * whenever the vector shifts.
 */
#include "settings/reg_tree.h"

#include <algorithm>

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Empty parts are skipped, so "\a\\b\" gives {a, b}, and an empty path gives an empty list, which
// Find and Create take as this key itself.
QStringList SplitKeyPath(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

const RegValue* RegKey::FindValue(const QString& name) const {
    const auto it = valueIndex_.constFind(Folded(name));
    return it == valueIndex_.cend() ? nullptr : &values_[*it];
}

// A name already present in any case keeps its first spelling and its place: setting "size" over
// "Size" replaces type and data, but the name stays "Size".
void RegKey::SetValue(const RegValue& value) {
    const QString folded = Folded(value.name);
    const auto it = valueIndex_.constFind(folded);
    if (it != valueIndex_.cend()) {
        RegValue& existing = values_[*it];
        const QString spelling = existing.name;
        existing = value;
        existing.name = spelling;
        return;
    }
    // The index is taken before push_back, so it is the place where the value lands.
    valueIndex_.insert(folded, values_.size());
    values_.push_back(value);
}

bool RegKey::RemoveValue(const QString& name) {
    const auto it = valueIndex_.constFind(Folded(name));
    if (it == valueIndex_.cend()) return false;
    // Erasing shifts every later value down by one, which leaves their stored indices stale, so
    // Reindex rebuilds the whole hash.
    values_.erase(values_.begin() + qsizetype(*it));
    Reindex();
    return true;
}

void RegKey::Reindex() {
    valueIndex_.clear();
    for (size_t i = 0; i < values_.size(); ++i) valueIndex_.insert(Folded(values_[i].name), i);
}

RegKey* RegKey::FindSubKey(const QString& name) const {
    for (const auto& k : subkeys_)
        if (SameName(k->name_, name)) return k.get();
    return nullptr;
}

RegKey* RegKey::AddSubKey(const QString& name) {
    // Adding "FONTS" when "Fonts" exists returns the existing key, spelled as before.
    if (RegKey* existing = FindSubKey(name)) return existing;
    subkeys_.push_back(std::make_unique<RegKey>(name));
    return subkeys_.back().get();
}

bool RegKey::RemoveSubKey(const QString& name) {
    const auto it = std::find_if(subkeys_.begin(), subkeys_.end(),
                                 [&](const auto& k) { return SameName(k->name_, name); });
    if (it == subkeys_.end()) return false;
    subkeys_.erase(it);
    return true;
}

RegKey* RegKey::Find(const QStringList& path) {
    RegKey* key = this;
    for (const QString& name : path)
        if (!(key = key->FindSubKey(name))) return nullptr;
    return key;
}

RegKey* RegKey::Create(const QStringList& path) {
    RegKey* key = this;
    for (const QString& name : path) key = key->AddSubKey(name);
    return key;
}

bool RegKey::Remove(const QStringList& path) {
    if (path.isEmpty()) return false; // a root is never removed
    // For a one-name path the parent's path is empty, so Find returns this key and the subkey is
    // removed from it.
    RegKey* parent = Find(path.first(path.size() - 1));
    return parent && parent->RemoveSubKey(path.last());
}
