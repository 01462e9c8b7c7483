#pragma once

#include "platform/file_by_name.h"

#include <QIdentityProxyModel>

#include <list>
#include <optional>
#include <vector>

// The listing of the file dialogs in Russian. Qt's file model writes sizes and dates in the
// system's language and calls a folder "Folder"; this listing writes sizes with Russian words
// ("3 байта", "4,9 кБ"), dates in the Russian short form and "Папка" for folders.
//
// Qt's model cannot list a file whose name is not UTF-8 (platform/file_name.h) at all: it
// decodes the name with replacement characters and then finds no such file. This listing adds
// those files of a folder after Qt's rows, their names shown readably (codepage/display_name.h),
// and tells which of them is chosen, by its bytes. The folder is read once, when it is first
// shown.
class RussianFileListing : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;

    // The full name (with its bytes) of a file this listing added, for one of its rows.
    std::optional<QString> AddedFile(const QModelIndex& index) const;
    // The file this listing added in `folder` that is shown as `shownName`, if there is one.
    std::optional<QString> AddedFileShownAs(const QString& folder, const QString& shownName) const;

private:
    struct Added {
        QString name; // the last part, with its bytes
        FileStatus status;
    };
    struct Folder {
        QPersistentModelIndex source; // the folder in Qt's model
        QString path;
        std::vector<Added> files;
    };
    const Folder* FolderOf(const QModelIndex& proxyIndex) const;
    const Folder& FolderAt(const QModelIndex& sourceParent) const;
    const Added* AddedAt(const QModelIndex& proxyIndex) const;
    QVariant AddedData(const Folder& folder, const Added& file, int column, int role) const;

    // Read once per folder; a list, so that the rows' pointers to their folder stay valid.
    mutable std::list<Folder> folders_;
};

// A file size as the listing writes it: whole bytes below one kilobyte with the word in its
// Russian plural ("1 байт", "3 байта", "11 байт"), larger sizes in kilo-, mega-, gigabytes.
QString RussianFileSize(qint64 bytes);
