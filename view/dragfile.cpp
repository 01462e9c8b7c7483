#include "view/dragfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

std::unique_ptr<TDragDropInfo> CreateDropInfo(const QMimeData& data, const QPoint& point,
                                              const QRect& clientArea) {
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    auto info = std::make_unique<TDragDropInfo>(int(urls.size()));
    info->InClientArea = clientArea.contains(point);
    info->DropPoint = point;
    for (const QUrl& url : urls)
        info->Files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return info;
}

QString DroppedFileToOpen(const TDragDropInfo& info) {
    if (!info.InClientArea || info.FileCount != 1 || info.Files.size() != 1) return {};
    const QString& name = info.Files.front();
    // An address that is not a local file never names one, even where a relative name would.
    if (!QDir::isAbsolutePath(name) || !QFileInfo(name).isFile()) return {};
    return name;
}
