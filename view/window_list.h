#pragma once

#include "platform/peer_query.h"

#include <QString>

#include <vector>

// The program's windows as the "Окно" menu lists them. Every document window answers with the
// class name "TfmView" and WindowMarker; whatever else listens in the folder is not ours.
constexpr quint32 WindowMarker = 0x4B525658;
inline const QString kWindowClassName = QStringLiteral("TfmView");

struct WindowEntry {
    qint64 handle = 0;
    QString caption; // as the menu shows it
    QString socket;  // where the window hears requests
};

// "Файл " and the bare file name for a caption that names a file, the caption itself otherwise
// ("Ввод текста", or a wait caption while that window is busy).
QString WindowMenuCaption(const QString& caption);

// The program's windows among the copies that answered, by handle ascending.
std::vector<WindowEntry> ProgramWindows(const std::vector<PeerCopy>& copies);

// The window to bring to the front when the window `own` closes: the first listed, or the
// second when the first is `own`; none (nullptr) unless more than one is listed.
const WindowEntry* WindowAfterClosing(const std::vector<WindowEntry>& windows, qint64 own);
