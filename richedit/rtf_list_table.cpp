/*
 * Collects the lists and overrides of an RTF file as its tables are parsed. Begin, Set and End
 * calls fill a pending list or override, and End stores it only when its id or number is nonzero.
 * Level then resolves an \ls number through the overrides to a stored list.
 */
#include "richedit/rtf_list_table.h"

#include <QtGlobal>

namespace {
constexpr size_t kMaxLevels = 9;
}

void RtfListTable::BeginList() {
    levels_.clear();
    listId_ = 0;
}

void RtfListTable::BeginLevel() {
    // Levels past the ninth are dropped, so their Set calls change the ninth level instead.
    if (levels_.size() < kMaxLevels) levels_.emplace_back();
}

void RtfListTable::SetNumberFormat(int numberFormat) {
    if (!levels_.empty()) levels_.back().numberFormat = numberFormat;
}

void RtfListTable::SetStartAt(int startAt) {
    if (!levels_.empty()) levels_.back().startAt = qBound(0, startAt, 32767);
}

void RtfListTable::SetLevelText(const QString& text) {
    if (!levels_.empty()) levels_.back().text = text;
}

void RtfListTable::EndList() {
    if (listId_ != 0) lists_[listId_] = levels_;
    levels_.clear();
}

void RtfListTable::BeginOverride() { overrideListId_ = overrideNumber_ = 0; }

void RtfListTable::EndOverride() {
    if (overrideNumber_ != 0) overrides_[overrideNumber_] = overrideListId_;
}

const rtf::ListLevel* RtfListTable::Level(int ls, int level) const {
    const auto o = overrides_.find(ls);
    // Old writers name the list itself where an override belongs.
    const auto l = lists_.find(o != overrides_.end() ? o->second : ls);
    if (l == lists_.end() || l->second.empty()) return nullptr;
    // The level is clamped into the list, so a negative level reads the first and one past the end
    // reads the last.
    return &l->second[size_t(qBound(0, level, int(l->second.size()) - 1))];
}
