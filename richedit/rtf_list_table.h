#pragma once

#include "richedit/rtf_lists.h"

#include <map>
#include <vector>

// The lists a file defines, as its \listtable and \listoverridetable are read: the levels of
// each \list by its \listid, and the \listid each \lsN stands for.
class RtfListTable {
public:
    void BeginList();
    void SetListId(int id) { listId_ = id; }
    void BeginLevel();
    // Of the level being read.
    void SetNumberFormat(int numberFormat);
    void SetStartAt(int startAt);
    void SetLevelText(const QString& text);
    void EndList();

    void BeginOverride();
    void SetOverrideListId(int id) { overrideListId_ = id; }
    void SetOverrideNumber(int ls) { overrideNumber_ = ls; }
    void EndOverride();

    // Level `level` of the list \lsN (a level beyond the last is the last); nullptr when the
    // file defines no such list.
    const rtf::ListLevel* Level(int ls, int level) const;

private:
    std::map<int, std::vector<rtf::ListLevel>> lists_; // \listid → levels
    std::map<int, int> overrides_;                     // \ls → \listid
    std::vector<rtf::ListLevel> levels_;               // of the list being read
    int listId_ = 0;
    int overrideListId_ = 0, overrideNumber_ = 0;
};
