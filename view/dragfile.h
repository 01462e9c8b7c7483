#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <memory>

class QMimeData;

// One drop of files on the window.
struct TDragDropInfo {
    explicit TDragDropInfo(int fileCount) : FileCount(fileCount) {}

    int FileCount;             // how many files were dropped
    bool InClientArea = false; // the drop point lies in the text area
    QPoint DropPoint;          // in the text area's coordinates
    // In the order they came: local files by name (as their bytes, platform/file_name.h),
    // others by address.
    QStringList Files;
};

// The record of a drop of `data` (a list of addresses, text/uri-list) at `point`, given in the
// text area's coordinates; `clientArea` is the text area. The caller owns the result.
std::unique_ptr<TDragDropInfo> CreateDropInfo(const QMimeData& data, const QPoint& point,
                                              const QRect& clientArea);

// The file a drop opens: exactly one file, dropped on the text area, an existing local file
// (no folder); empty for any other drop.
QString DroppedFileToOpen(const TDragDropInfo& info);
