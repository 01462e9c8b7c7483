#include "view/file_listing.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of Qt's file model.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

const QLocale& Russian() {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

// "байт" after 0, 5…20, 11…14 and whatever ends in 0 or 5…9; "байта" after 2…4 (not 12…14).
QString BytesWord(qint64 n) {
    const qint64 lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "байт";
    if (last >= 2 && last <= 4) return "байта";
    return "байт";
}
} // namespace

QString RussianFileSize(qint64 bytes) {
    if (bytes < 1024) return Russian().toString(bytes) + " " + BytesWord(bytes);
    return Russian().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QVariant RussianFileListing::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSize:
        if (files->isDir(source)) return QString();
        return RussianFileSize(files->size(source));
    case kType:
        if (files->isDir(source)) return QString("Папка");
        break;
    case kModified: return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}
