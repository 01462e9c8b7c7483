#pragma once

#include <QString>

#include <array>

// The recent-files list: slot 0 is the file this window recorded last, slots 1…5 the list as
// read from the settings (key Files: File<N>, File<N>Kod, File<N>Pos). Names are kept as their
// bytes (platform/file_name.h), also those that are not UTF-8.
struct RecentEntry {
    QString name;
    int code = 0;
    int caret = 0;
};

class RecentFiles {
public:
    static constexpr int kEntries = 5;

    // Records `current` at the top of the stored list, followed by slots 1…5 as read last
    // (without `current` itself and without empty names). Nothing happens for an empty name.
    void Save(const RecentEntry& current);
    // Reads the stored list into slots 1…5.
    void Load();

    const RecentEntry& Slot(int n) const { return slots_[size_t(n)]; }

private:
    std::array<RecentEntry, kEntries + 1> slots_;
};
