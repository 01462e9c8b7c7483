/*
 * Keeps the recent-files list in the settings store as numbered triples of name, code page and
 * caret. Save writes the current file first and the other slots after it. Load refills slots 1
 * onward from the store and leaves slot 0 as it was.
 */
#include "view/recent_files.h"

#include "settings/store_keys.h"
#include "settings/tregistry.h"

namespace {
QString Name(int n) { return QString("File%1").arg(n); }
QString Kod(int n) { return QString("File%1Kod").arg(n); }
QString Pos(int n) { return QString("File%1Pos").arg(n); }
} // namespace

void RecentFiles::Save(const RecentEntry& current) {
    // An unnamed text leaves the stored list untouched.
    if (current.name.isEmpty()) return;
    TRegistry reg;
    if (!reg.OpenKey(store_keys::kFiles, true))
        throw ERegistryException::CannotCreateKey(store_keys::kFiles);
    slots_[0] = current;
    auto write = [&reg](int n, const RecentEntry& e) {
        reg.WriteString(Name(n), e.name);
        reg.WriteInteger(Kod(n), e.code);
        reg.WriteInteger(Pos(n), e.caret);
    };
    write(1, current);
    int n = 2;
    for (int i = 1; i <= kEntries; ++i) {
        const RecentEntry& e = slots_[size_t(i)];
        // Example: slots A, B, C with current B give File1 B, File2 A, File3 C. A name equal to
        // the current one is skipped, so it appears once, and entries past the last number are
        // dropped.
        if (e.name.isEmpty() || e.name == current.name || n > kEntries) continue;
        write(n++, e);
    }
    // Numbers left over are deleted, so a shorter list leaves no stale entries behind.
    for (; n <= kEntries; ++n) {
        reg.DeleteValue(Name(n));
        reg.DeleteValue(Kod(n));
        reg.DeleteValue(Pos(n));
    }
    reg.CloseKey();
}

void RecentFiles::Load() {
    for (int i = 1; i <= kEntries; ++i) slots_[size_t(i)] = RecentEntry{};
    TRegistry reg;
    if (!reg.OpenKey(store_keys::kFiles, false)) return;
    for (int n = 1; n <= kEntries; ++n) {
        RecentEntry& e = slots_[size_t(n)];
        // Each value on its own; one of the wrong type counts as missing.
        try {
            if (reg.ValueExists(Name(n))) e.name = reg.ReadString(Name(n));
        } catch (const ERegistryException&) {}
        try {
            if (reg.ValueExists(Kod(n))) e.code = reg.ReadInteger(Kod(n));
        } catch (const ERegistryException&) {}
        try {
            if (reg.ValueExists(Pos(n))) e.caret = reg.ReadInteger(Pos(n));
        } catch (const ERegistryException&) {}
    }
}
