/*
 * Turns the answers of running copies into the window menu's list, keeping only program windows
 * sorted by handle. It also picks the window to raise after one closes.
 */
#include "view/window_list.h"

#include <algorithm>

QString WindowMenuCaption(const QString& caption) {
    const qsizetype slash = caption.lastIndexOf(u'/');
    // "docs/a.txt" gives "Файл a.txt"; a caption without a slash is kept as it is.
    return slash < 0 ? caption : "Файл " + caption.mid(slash + 1);
}

std::vector<WindowEntry> ProgramWindows(const std::vector<PeerCopy>& copies) {
    std::vector<WindowEntry> windows;
    for (const PeerCopy& copy : copies) {
        const PeerDescription& d = copy.description;
        if (d.className != kWindowClassName || d.marker != WindowMarker) continue;
        windows.push_back({d.handle, WindowMenuCaption(d.caption), copy.path});
    }
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const WindowEntry& a, const WindowEntry& b) { return a.handle < b.handle; });
    return windows;
}

const WindowEntry* WindowAfterClosing(const std::vector<WindowEntry>& windows, qint64 own) {
    if (windows.size() < 2) return nullptr;
    // With handles 4, 7, 9: closing 4 raises 7, and closing 7 or 9 raises 4.
    return windows.front().handle == own ? &windows[1] : &windows.front();
}
