#pragma once

#include "settings/file_associations.h"

#include <QString>
#include <QStringList>

#include <vector>

// The "Типы файлов" list without its widget: the extensions, their ticks, what was stored at
// the last load or save, and the save that makes the ticks true in the store.
class FileTypesList {
public:
    explicit FileTypesList(const FileAssociations& associations) : associations_(associations) {}

    struct Item {
        QString ext;
        bool checked = false;
        bool storedChecked = false; // associated when loaded or last saved
        bool Changed() const { return checked != storedChecked; }
    };

    const std::vector<Item>& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    bool ListChanged() const { return listChanged_; }

    // Loads the list from the store (or the ten defaults), ticking what opens with us.
    void InitExt();
    void SetChecked(int index, bool checked);
    // An extension was added or removed since the last save, or a tick changed.
    bool IsChecked() const;
    // The selected item can go: it is unticked and was not ours at load or last save.
    bool IsCanDelete(int selected) const;
    bool ExtExist(const QString& ext) const;
    // Adds a typed extension, upper-cased; the index of the new item, or -1 when the answer
    // is empty or already listed.
    int Add(const QString& typed);
    void Remove(int index);
    // Writes every item's state to the store, then forgets the extensions that left the list.
    // Store errors end it where they happen; the items before keep their new state.
    void Save();

    // Upper case the program's way: a…z and а…я; every other character stays.
    static QString UpperCaseRus(const QString& text);

private:
    const FileAssociations& associations_;
    std::vector<Item> items_;
    bool listChanged_ = false;
};
