#include "settings/recent_files.h"

#include "codepage/cp1251.h"
#include "platform/file_by_name.h"
#include "platform/file_name.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

namespace {
// A value of the wrong type counts as missing: each entry's values are read on their own.
template <typename T>
T ReadLeniently(TRegistry& reg, const StoreValue<T>& value) {
    try {
        return ReadOrDefault(reg, value);
    } catch (const ERegistryException&) {
        return value.byDefault;
    }
}
// A name as stored. A store edited in an old editor holds a name in Windows-1251, which the
// store reads as text in that code page; when no file has the name as read but one has its
// 1251 bytes, the entry is that file.
QString StoredName(const QString& name) {
    if (name.isEmpty() || StatusOf(name).exists) return name;
    QByteArray bytes;
    cp1251::AppendEncoded(bytes, name.constData(), name.size());
    const QString old = NameFromBytes(bytes);
    if (old == name || !HasEscapedBytes(old) || !StatusOf(old).exists) return name;
    return old;
}
} // namespace

void RecentFiles::Save(const RecentEntry& current) {
    if (current.name.isEmpty()) return;
    TRegistry reg;
    if (!reg.OpenKey(files::key, true)) throw ERegistryException::CannotCreateKey(files::key);
    slots_[0] = current;
    auto write = [&reg](int n, const RecentEntry& e) {
        Write(reg, files::Name(n), e.name);
        Write(reg, files::Code(n), e.code);
        Write(reg, files::Caret(n), e.caret);
    };
    write(1, current);
    int n = 2;
    for (int i = 1; i <= kEntries; ++i) {
        const RecentEntry& e = slots_[size_t(i)];
        if (e.name.isEmpty() || e.name == current.name || n > kEntries) continue;
        write(n++, e);
    }
    for (; n <= kEntries; ++n) {
        reg.DeleteValue(files::Name(n).name);
        reg.DeleteValue(files::Code(n).name);
        reg.DeleteValue(files::Caret(n).name);
    }
    reg.CloseKey();
}

void RecentFiles::Load() {
    for (int i = 1; i <= kEntries; ++i) slots_[size_t(i)] = RecentEntry{};
    TRegistry reg;
    if (!reg.OpenKey(files::key, false)) return;
    for (int n = 1; n <= kEntries; ++n)
        slots_[size_t(n)] = {StoredName(ReadLeniently(reg, files::Name(n))),
                             ReadLeniently(reg, files::Code(n)),
                             ReadLeniently(reg, files::Caret(n))};
}
