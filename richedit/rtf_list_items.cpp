#include "richedit/rtf_list_items.h"

#include "richedit/format_properties.h"

#include <QTextBlock>
#include <QTextCursor>

std::optional<QTextListFormat> RtfListItems::FormatOf(int ls, int level, int pnFormat,
                                                      int pnStart) const {
    if (ls > 0) {
        if (const rtf::ListLevel* definition = table_.Level(ls, level))
            return rtf::ListFormatOf(*definition, qBound(0, level, rtf::kListLevels - 1), ls);
    }
    if (pnFormat < 0 && ls <= 0) return std::nullopt;
    // A list the file does not define shows bullets, as it did for the programs that wrote it
    // without a list table.
    rtf::ListLevel old;
    old.numberFormat = pnFormat < 0 ? rtf::kNfcBullet : pnFormat;
    old.startAt = pnStart;
    return rtf::ListFormatOf(old, 0, 0);
}

void RtfListItems::Join(QTextCursor& cursor, QTextListFormat format) {
    const QTextBlock block = cursor.block();
    // A marker needs room before the text: a paragraph without an indent of its own gets the
    // list's.
    if (block.blockFormat().leftMargin() > 0) format.setIndent(0);
    if (format.hasProperty(kListNumber)) {
        const int ls = format.intProperty(kListNumber);
        const int level = format.intProperty(kListLevel);
        for (auto it = fileLists_.upper_bound({ls, level});
             it != fileLists_.end() && it->first.first == ls;)
            it = fileLists_.erase(it); // deeper levels start again
        QTextList*& list = fileLists_[{ls, level}];
        if (list) builder_.Add(list, block);
        else list = cursor.createList(format);
        lastPnList_ = nullptr;
        return;
    }
    QTextList*& list = pnLists_[format.intProperty(kListNumberFormat)];
    if (list && list == lastPnList_) builder_.Add(list, block);
    else list = cursor.createList(format);
    lastPnList_ = list;
}
