#pragma once

#include "richedit/rtf_list_table.h"
#include "richedit/text_list_builder.h"

#include <QTextListFormat>

#include <map>
#include <optional>

class QTextCursor;
class QTextDocument;
class QTextList;

// Which of the document's lists each paragraph of an RTF file is an item of. A level of a list
// of the file's list table (\lsN\ilvlN) counts as Word counts: on across other paragraphs and
// lists, and again from the start under each item of a higher level. WordPad's numbering
// ({\*\pn}) counts over consecutive paragraphs.
class RtfListItems {
public:
    explicit RtfListItems(QTextDocument& document) : builder_(document) {}

    RtfListTable& Table() { return table_; }

    // The list of a paragraph of list `ls` (0: none) at `level`, or of the old numbering
    // (`pnFormat` -1: none); nothing when the paragraph is no list item.
    std::optional<QTextListFormat> FormatOf(int ls, int level, int pnFormat, int pnStart) const;
    // Makes the cursor's paragraph an item of the list of `format`.
    void Join(QTextCursor& cursor, QTextListFormat format);
    // The cursor's paragraph is no list item.
    void Interrupt() { lastPnList_ = nullptr; }
    // Hands every list its items; needed before a block of a list is removed.
    void Finish() { builder_.Finish(); }

private:
    RtfListTable table_;
    std::map<std::pair<int, int>, QTextList*> fileLists_; // (\ls, level) → the document's list
    std::map<int, QTextList*> pnLists_;                   // number format → the open \pn list
    QTextList* lastPnList_ = nullptr;                     // the \pn list of the last paragraph
    TextListBuilder builder_;
};
