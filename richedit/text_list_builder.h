#pragma once

#include <QList>
#include <QTextBlock>

#include <map>

class QTextDocument;
class QTextList;

// Makes the blocks of a document being built items of its lists in time linear in the number
// of items. Qt marks every item of a list for a new layout whenever one more block joins it
// (QTextList::add, a list's format on a new block: every way there is), so one list of n items
// costs n² steps, minutes for 50,000 items. While the document is built, each list here holds
// only its newest item; Finish() hands every list all of its items at once.
class TextListBuilder {
public:
    explicit TextListBuilder(QTextDocument& document) : document_(document) {}
    ~TextListBuilder() { Finish(); }
    TextListBuilder(const TextListBuilder&) = delete;
    TextListBuilder& operator=(const TextListBuilder&) = delete;

    // Makes `block` an item of `list`. Blocks come in the order of the document, after every
    // block added before; no block of a list may be removed before Finish().
    void Add(QTextList* list, const QTextBlock& block);
    // Gives the lists all their items and lays them out again. Nothing happens a second time.
    void Finish();

private:
    QTextDocument& document_;
    std::map<QTextList*, QList<QTextBlock>> earlierItems_;
};
