#pragma once

#include <QIdentityProxyModel>

// The listing of the file dialogs in Russian. Qt's file model writes sizes and dates in the
// system's language and calls a folder "Folder"; this listing writes sizes with Russian words
// ("3 байта", "4,9 кБ"), dates in the Russian short form and "Папка" for folders.
class RussianFileListing : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// A file size as the listing writes it: whole bytes below one kilobyte with the word in its
// Russian plural ("1 байт", "3 байта", "11 байт"), larger sizes in kilo-, mega-, gigabytes.
QString RussianFileSize(qint64 bytes);
