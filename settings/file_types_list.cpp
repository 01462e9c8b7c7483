/*
 * Keeps the editable extension list of the file-types page: InitExt fills it from the store, Add,
 * Remove and SetChecked edit it in memory only, and Save writes through FileAssociations just what
 * differs from the last load or save.
 */
#include "settings/file_types_list.h"

#include <algorithm>

QString FileTypesList::UpperCaseRus(const QString& text) {
    QString upper = text;
    for (QChar& ch : upper) {
        const char16_t c = ch.unicode();
        // Both ranges lie 32 code points above their capitals, e.g. я U+044F becomes Я U+042F; ё
        // falls outside the range and stays.
        if ((c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я')) ch = QChar(char16_t(c - 32));
    }
    return upper;
}

void FileTypesList::InitExt() {
    items_.clear();
    for (const QString& ext : FileAssociations::StoredExtensions()) {
        const bool ours = associations_.IsAssociated(ext);
        items_.push_back({ext, ours, ours});
    }
}

void FileTypesList::SetChecked(int index, bool checked) {
    if (index >= 0 && index < Count()) items_[size_t(index)].checked = checked;
}

bool FileTypesList::IsChecked() const {
    return listChanged_ ||
           std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.Changed(); });
}

bool FileTypesList::IsCanDelete(int selected) const {
    if (selected < 0 || selected >= Count()) return false;
    const Item& item = items_[size_t(selected)];
    return !item.checked && !item.storedChecked;
}

bool FileTypesList::ExtExist(const QString& ext) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.ext == ext; });
}

int FileTypesList::Add(const QString& typed) {
    const QString ext = UpperCaseRus(typed);
    // The duplicate check runs on the upper-cased text, so "txt" is refused when TXT is listed.
    if (ext.isEmpty() || ExtExist(ext)) return -1;
    const bool ours = associations_.IsAssociated(ext);
    items_.push_back({ext, ours, ours});
    listChanged_ = true;
    return Count() - 1;
}

void FileTypesList::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    listChanged_ = true;
}

void FileTypesList::Save() {
    if (!IsChecked()) return;
    QStringList list;
    for (Item& item : items_) {
        list << item.ext;
        // Unchanged items are still persisted, so the list itself survives even when none of its
        // types are taken.
        if (!item.Changed()) {
            FileAssociations::KeepListed(item.ext);
        } else if (item.checked) {
            associations_.Take(item.ext);
            // storedChecked changes only after Take returns, so an item whose write threw stays
            // changed and is tried again by the next Save.
            item.storedChecked = true;
        } else {
            associations_.DeleteAssociation(item.ext);
            item.storedChecked = false;
        }
    }
    // Every item still listed was just written, so only the extensions removed from the list are
    // forgotten here.
    associations_.DeleteLostExts(list);
    listChanged_ = false;
}
