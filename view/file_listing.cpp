/*
 * Wraps Qt's file system model in an identity proxy that rewrites the display text of sizes, types
 * and dates in Russian, and adds rows under each folder for regular files whose names hold escaped
 * bytes. An added row is marked by an internal pointer to its Folder record in folders_. Each
 * override first asks FolderOf whether an index is such a row, and if so gives it no children, no
 * source index and its own data. FolderAt reads a folder's extra files the first time its row
 * count, or an index past Qt's rows, is asked for, and keeps them from then on. AddedFile and
 * AddedFileShownAs map a row or a shown name back to the full name with its bytes.
 */
#include "view/file_listing.h"

#include "codepage/display_name.h"
#include "platform/file_name.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of Qt's file model.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

// Built on the first call and then shared by every size and date this file formats.
const QLocale& Russian() {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

// "байт" after 0, 5…20, 11…14 and whatever ends in 0 or 5…9; "байта" after 2…4 (not 12…14).
QString BytesWord(qint64 n) {
    // Worked cases: 112 gives lastTwo 12, so "байт"; 22 gives last 2, so "байта"; 21 and 1 fall
    // through to "байт".
    const qint64 lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "байт";
    if (last >= 2 && last <= 4) return "байта";
    return "байт";
}
} // namespace

QString RussianFileSize(qint64 bytes) {
    // Below 1024 the exact count is written with the locale's digits and the plural word, e.g. 3
    // becomes "3 байта".
    if (bytes < 1024) return Russian().toString(bytes) + " " + BytesWord(bytes);
    // From 1024 up, Qt divides by powers of 1024 and keeps one decimal, e.g. 5000 / 1024 ≈ 4.88 is
    // written to one place.
    return Russian().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Looks for the record by its persistent source index and appends one on a miss, even for an
// invalid or non-folder parent, which then stays empty, so each parent is scanned at most once.
const RussianFileListing::Folder&
RussianFileListing::FolderAt(const QModelIndex& sourceParent) const {
    for (const Folder& folder : folders_)
        if (folder.source == sourceParent) return folder;
    // Appending to a std::list moves no existing record, so the record addresses already handed
    // out in earlier indexes stay valid.
    Folder& folder = folders_.emplace_back();
    folder.source = sourceParent;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && sourceParent.isValid() && files->isDir(sourceParent)) {
        folder.path = files->filePath(sourceParent);
        for (const QString& name : EntriesOf(folder.path)) {
            if (!HasEscapedBytes(name)) continue; // Qt's model lists it
            const FileStatus status = StatusOf(AbsoluteName(name, folder.path));
            // Only regular files are added; folders and other entries with such names stay out.
            if (status.regular) folder.files.push_back({name, status});
        }
    }
    return folder;
}

// An added row is recognised only by its internal pointer equalling the address of one of the
// records; an invalid index (the root) is never one.
const RussianFileListing::Folder* RussianFileListing::FolderOf(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    for (const Folder& folder : folders_)
        if (index.internalPointer() == &folder) return &folder;
    return nullptr;
}

const RussianFileListing::Added* RussianFileListing::AddedAt(const QModelIndex& index) const {
    const Folder* folder = FolderOf(index);
    if (!folder) return nullptr;
    // Added rows follow Qt's own rows, so the offset is taken against Qt's current count: with 10
    // Qt rows and 2 added files, row 11 gives at = 1, the second file, and row 12 gives null.
    const int at = index.row() - sourceModel()->rowCount(folder->source);
    if (at < 0 || at >= int(folder->files.size())) return nullptr;
    return &folder->files[size_t(at)];
}

int RussianFileListing::rowCount(const QModelIndex& parent) const {
    // Added rows have no children, and without a source model there are no rows at all.
    if (!sourceModel() || FolderOf(parent)) return 0;
    const QModelIndex source = mapToSource(parent);
    const int own = sourceModel()->rowCount(source);
    // The top level never gets added rows; only children of a folder do.
    if (!parent.isValid()) return own;
    // This call is what triggers the one-time read of the folder.
    return own + int(FolderAt(source).files.size());
}

bool RussianFileListing::hasChildren(const QModelIndex& parent) const {
    if (FolderOf(parent)) return false;
    return QIdentityProxyModel::hasChildren(parent);
}

QModelIndex RussianFileListing::index(int row, int column, const QModelIndex& parent) const {
    if (!sourceModel() || row < 0 || column < 0 || FolderOf(parent)) return {};
    const QModelIndex source = mapToSource(parent);
    const int own = sourceModel()->rowCount(source);
    // Rows inside Qt's range, and every top-level row, are left to the identity proxy.
    if (row < own || !parent.isValid()) return QIdentityProxyModel::index(row, column, parent);
    const Folder& folder = FolderAt(source);
    // A row past the added files or a column past the source's count gives an invalid index.
    if (row >= own + int(folder.files.size()) || column >= columnCount(parent)) return {};
    // The record's address becomes the row's marker that FolderOf checks.
    return createIndex(row, column, const_cast<Folder*>(&folder));
}

QModelIndex RussianFileListing::parent(const QModelIndex& child) const {
    // The parent of an added row is its folder's row, mapped back from the stored persistent
    // index.
    if (const Folder* folder = FolderOf(child)) return mapFromSource(folder->source);
    return QIdentityProxyModel::parent(child);
}

QModelIndex RussianFileListing::sibling(int row, int column, const QModelIndex& index) const {
    // Rebuilt through index() so that a sibling of an added row is an added row as well, not
    // something mapped through the source.
    return this->index(row, column, parent(index));
}

QModelIndex RussianFileListing::mapToSource(const QModelIndex& proxyIndex) const {
    // Added rows have no counterpart in Qt's model.
    if (FolderOf(proxyIndex)) return {};
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

Qt::ItemFlags RussianFileListing::flags(const QModelIndex& index) const {
    // Added rows can be selected but not edited or dragged, and never expand.
    if (FolderOf(index)) return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(index);
}

std::optional<QString> RussianFileListing::AddedFile(const QModelIndex& index) const {
    const Added* file = AddedAt(index);
    if (!file) return std::nullopt;
    return AbsoluteName(file->name, FolderOf(index)->path);
}

std::optional<QString> RussianFileListing::AddedFileShownAs(const QString& folder,
                                                            const QString& shownName) const {
    // The folder must match by exact path, and the name as DisplayName renders it; if two names
    // render alike, the first one wins.
    for (const Folder& f : folders_) {
        if (f.path != folder) continue;
        for (const Added& file : f.files)
            if (DisplayName(file.name) == shownName) return AbsoluteName(file.name, f.path);
    }
    return std::nullopt;
}

QVariant RussianFileListing::AddedData(const Folder& folder, const Added& file, int column,
                                       int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case kName: return DisplayName(file.name);
        case kSize: return RussianFileSize(file.status.size);
        case kType: return QString("Файл");
        case kModified: return Russian().toString(file.status.modified, QLocale::ShortFormat);
        default: return {};
        }
    }
    // Every added row gets the generic file icon.
    if (role == Qt::DecorationRole && column == kName)
        return QFileIconProvider().icon(QAbstractFileIconProvider::File);
    if (role == Qt::ToolTipRole && column == kName)
        return DisplayName(AbsoluteName(file.name, folder.path));
    if (role == Qt::TextAlignmentRole && column == kSize)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RussianFileListing::data(const QModelIndex& index, int role) const {
    if (const Added* file = AddedAt(index))
        return AddedData(*FolderOf(index), *file, index.column(), role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // For Qt's rows only the display role is reworded; every other role passes through unchanged.
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSize:
        // Folders show no size.
        if (files->isDir(source)) return QString();
        return RussianFileSize(files->size(source));
    case kType:
        // Files keep Qt's own type text; only folders are renamed.
        if (files->isDir(source)) return QString("Папка");
        break;
    case kModified: return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}
