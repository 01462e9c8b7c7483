#include "richedit/plain_accessible_events.h"

#include "richedit/plain_accessible.h"
#include "richedit/plain_editor.h"
#include "richedit/trichedit.h"

#include <QAccessible>

#include <algorithm>

namespace {

// An event carries at most this much of a change's text: a new text of millions of
// characters is told as an update whose texts are cut short, not copied whole.
constexpr int kEventText = 1 << 16;

} // namespace

TPlainAccessibleEvents::TPlainAccessibleEvents(TRichEdit& edit, TPlainEditor& editor)
    : QObject(&editor), edit_(edit), editor_(editor), anchor_(editor.Anchor()),
      position_(editor.Position()) {
    connect(&editor, &TPlainEditor::TextChanged, this, &TPlainAccessibleEvents::TextChanged);
    connect(&editor, &TPlainEditor::SelectionMoved, this, &TPlainAccessibleEvents::SelectionMoved);
}

void TPlainAccessibleEvents::Send(QAccessibleEvent& event) {
    QAccessible::updateAccessibility(&event);
    emit Sent(&event);
}

void TPlainAccessibleEvents::TextChanged(int position, int removed, int added) {
    if (!plain_accessible::Listening()) return;
    // The removed characters are gone; as Qt's text edit does, they are told as as many
    // spaces.
    const QString inserted = editor_.Text().Mid(position, std::min(added, kEventText));
    const QString gone(std::min(removed, kEventText), u' ');
    if (removed > kEventText || added > kEventText) {
        QAccessibleTextUpdateEvent event(&edit_, position, gone, inserted);
        Send(event);
    } else if (removed == 0) {
        QAccessibleTextInsertEvent event(&edit_, position, inserted);
        Send(event);
    } else if (added == 0) {
        QAccessibleTextRemoveEvent event(&edit_, position, gone);
        Send(event);
    } else {
        QAccessibleTextUpdateEvent event(&edit_, position, gone, inserted);
        Send(event);
    }
}

void TPlainAccessibleEvents::SelectionMoved() {
    const int wasStart = std::min(anchor_, position_), wasEnd = std::max(anchor_, position_);
    const bool caretMoved = editor_.Position() != position_;
    anchor_ = editor_.Anchor();
    position_ = editor_.Position();
    if (!plain_accessible::Listening()) return;
    const bool selected = wasStart != wasEnd || editor_.HasSelection();
    if (selected && (editor_.SelStart() != wasStart || editor_.SelEnd() != wasEnd)) {
        QAccessibleTextSelectionEvent event(&edit_, editor_.SelStart(), editor_.SelEnd());
        event.setCursorPosition(position_);
        Send(event);
    }
    if (caretMoved) {
        QAccessibleTextCursorEvent event(&edit_, position_);
        Send(event);
    }
}
