#include "view/dragfile.h"

#include "platform/file_by_name.h"
#include "platform/file_name.h"

#include <QMimeData>
#include <QUrl>

#include <optional>

namespace {

// A local file's name from its address ("file:///a/b", "file://localhost/a/b", "file:/a/b"),
// percent-escapes decoded to the bytes they stand for; nothing for any other address.
std::optional<QString> LocalFile(const QByteArray& address) {
    if (!address.toLower().startsWith("file:")) return std::nullopt;
    QByteArray path = address.mid(5);
    if (path.startsWith("//")) {
        const qsizetype slash = path.indexOf('/', 2);
        const QByteArray host = path.mid(2, slash < 0 ? -1 : slash - 2);
        path = slash < 0 ? QByteArray() : path.mid(slash);
        if (!host.isEmpty() && host.toLower() != "localhost") path = "//" + host + path;
    }
    const qsizetype end = path.indexOf('#');
    if (end >= 0) path.truncate(end);
    return NameFromBytes(QByteArray::fromPercentEncoding(path));
}

} // namespace

std::unique_ptr<TDragDropInfo> CreateDropInfo(const QMimeData& data, const QPoint& point,
                                              const QRect& clientArea) {
    // The list as it came (RFC 2483): Qt's own reading of it decodes the escapes as UTF-8,
    // and a file name in another code page would lose its bytes.
    QList<QByteArray> addresses;
    if (data.hasUrls()) {
        for (QByteArray line : data.data(QStringLiteral("text/uri-list")).split('\n')) {
            line = line.trimmed();
            if (!line.isEmpty() && !line.startsWith('#')) addresses << line;
        }
    }
    auto info = std::make_unique<TDragDropInfo>(int(addresses.size()));
    info->InClientArea = clientArea.contains(point);
    info->DropPoint = point;
    for (const QByteArray& address : addresses) {
        const std::optional<QString> file = LocalFile(address);
        info->Files << (file ? *file : QUrl::fromEncoded(address).toString());
    }
    return info;
}

QString DroppedFileToOpen(const TDragDropInfo& info) {
    if (!info.InClientArea || info.FileCount != 1 || info.Files.size() != 1) return {};
    const QString& name = info.Files.front();
    // An address that is not a local file never names one, even where a relative name would.
    if (!name.startsWith(u'/') || !StatusOf(name).regular) return {};
    return name;
}
