#include "richedit/text_list_builder.h"

#include <QTextDocument>
#include <QTextList>

// The items of a list live in its private part; Qt offers no way to hand it many at once.
#include <QtGui/private/qtextobject_p.h>

namespace {

QList<QTextBlock>& ItemsOf(QTextList* list) {
    return static_cast<QTextBlockGroupPrivate*>(QObjectPrivate::get(list))->blocks;
}

} // namespace

void TextListBuilder::Add(QTextList* list, const QTextBlock& block) {
    QList<QTextBlock>& earlier = earlierItems_[list];
    QList<QTextBlock>& items = ItemsOf(list);
    earlier.append(items);
    items.clear();
    list->add(block); // now marks only this block for layout
}

void TextListBuilder::Finish() {
    if (earlierItems_.empty()) return;
    for (auto& [list, earlier] : earlierItems_) {
        QList<QTextBlock>& items = ItemsOf(list);
        earlier.append(items);
        items = std::move(earlier);
    }
    earlierItems_.clear();
    document_.markContentsDirty(0, document_.characterCount());
}
