// The text control's plain-text side: its events, its painting and the move between the plain
// editor and a rich document.
#include "richedit/plain_accessible.h"
#include "richedit/plain_editor.h"
#include "richedit/trichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

// A line longer than this is laid out only where it is in view.
constexpr int kLongLine = 2000;

} // namespace

// ---- Switching between the plain editor and a rich document ----

void TRichEdit::UsePlainEditor() {
    // Anything laid out for printing, or formatted, from the previous text is dropped, so a later
    // FormatRange lays out the plain text afresh.
    formatter_.reset();
    printCopy_.reset();
    plain_ = std::make_unique<TPlainEditor>();
    // The rich document is emptied because the plain editor now holds the text. An empty document
    // is left untouched.
    if (!document()->isEmpty()) document()->clear();
    WatchPlainEditor();
    ApplyFont();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // Records the new editor's selection, so the first PlainSelectionMoved has something to
    // compare against.
    NoteSelection();
    RestartBlink();
}

void TRichEdit::WatchPlainEditor() {
    TPlainEditor* editor = plain_.get();
    // ModifiedChanged is forwarded signal to signal. UndoAvailable goes through NoteUndo, which
    // decides what the control reports.
    connect(editor, &TPlainEditor::TextChanged, this, &TRichEdit::PlainTextChanged);
    connect(editor, &TPlainEditor::SelectionMoved, this, &TRichEdit::PlainSelectionMoved);
    connect(editor, &TPlainEditor::ModifiedChanged, this, &TRichEdit::ModifiedChanged);
    connect(editor, &TPlainEditor::UndoAvailable, this, &TRichEdit::NoteUndo);
    plain_accessible::Watch(*this, *editor);
}

// Does nothing when the text is already rich. Otherwise it copies the plain text into a new
// document and then restores the plain editor's modified flag, selection, top line and undo state
// on the rich control.
void TRichEdit::UseRichDocument() {
    if (!plain_) return;
    std::unique_ptr<QTextDocument> fresh = PlainCopy();
    // Undo is turned on for the copy so that edits made in the rich document from now on can be
    // undone. The plain editor's undo steps do not carry over.
    fresh->setUndoRedoEnabled(true);
    fresh->setModified(plain_->Modified());
    // These values are read while the plain editor still holds the text, before ShowRichDocument
    // puts the rich document in its place.
    const int anchor = plain_->Anchor(), position = plain_->Position();
    // In plain mode the vertical scroll value counts display lines, not pixels (UpdatePlainScroll
    // gives it a single step of one line).
    const int firstLine = verticalScrollBar()->value();
    const bool hadUndo = plain_->CanUndo();

    ShowRichDocument(std::move(fresh));
    QTextCursor c(document());
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
    const QTextBlock top = document()->findBlockByNumber(firstLine);
    if (top.isValid() && !WordWrap())
        verticalScrollBar()->setValue(
            qRound(document()->documentLayout()->blockBoundingRect(top).top()));
    ensureCursorVisible();
    // The plain editor's undo steps are gone and the new document's history starts empty. NoteUndo
    // checks the reported undo state again.
    if (hadUndo) NoteUndo();
    viewport()->update();
}

// ---- What the plain editor tells ----

void TRichEdit::PlainTextChanged() {
    // The print copy and the formatter hold the old text, so they are dropped. The scroll range is
    // refreshed because the number of lines or the widest line may have changed.
    printCopy_.reset();
    formatter_.reset();
    UpdatePlainScroll();
    viewport()->update();
    emit Changed();
    // Both the control's own Changed and QTextEdit's textChanged fire, so listeners of either hear
    // edits made in plain mode.
    emit textChanged();
}

void TRichEdit::PlainSelectionMoved() {
    // Taken from the last noted anchor and position before NoteSelection overwrites them. For
    // example, anchor 5 and position 5 is empty; after Shift+Right gives 5 and 6,
    // CopyAvailable(true) fires once.
    const bool hadSelection = lastAnchor_ != lastPosition_;
    NoteSelection();
    if (plain_->HasSelection() != hadSelection) emit CopyAvailable(plain_->HasSelection());
    RestartBlink();
}

// ---- Geometry and scrolling ----

QPoint TRichEdit::PlainOrigin() const {
    // The horizontal scroll value is in pixels and the vertical one in lines, so the lines are
    // multiplied by the line height. For example, value 10 with a line height of 15.5 and a margin
    // of 4 gives y = 155 - 4 = 151.
    const int margin = int(document()->documentMargin());
    return QPoint(horizontalScrollBar()->value() - margin,
                  qRound(verticalScrollBar()->value() * plain_->LineHeight()) - margin);
}

int TRichEdit::PlainPositionAt(const QPoint& at) const {
    const QPoint origin = PlainOrigin();
    const int line = int(std::floor((at.y() + origin.y()) / plain_->LineHeight()));
    if (line < 0) return 0;
    if (line >= plain_->DisplayLineCount()) return plain_->Length();
    return plain_->PositionAt(line, at.x() + origin.x());
}

void TRichEdit::UpdatePlainScroll() {
    if (!plain_) return;
    const int margin = int(document()->documentMargin());
    // At least one line counts as visible. The range ends one page before the last line, so the
    // last line can sit at the bottom. For example, 100 lines with 20 visible gives a range of 0
    // to 80.
    const int visible = qMax(1, int((viewport()->height() - 2 * margin) / plain_->LineHeight()));
    QScrollBar* v = verticalScrollBar();
    v->setSingleStep(1);
    v->setPageStep(visible);
    v->setRange(0, qMax(0, plain_->DisplayLineCount() - visible));
    QScrollBar* h = horizontalScrollBar();
    // Wrapped lines never need horizontal scrolling.
    if (plain_->Wrapped()) h->setRange(0, 0);
    else {
        const int width = viewport()->width();
        h->setSingleStep(20);
        h->setPageStep(width);
        // The range covers the widest line, both margins and 2 more pixels, but never drops below
        // the current value, so a narrower text does not snap the view back. For example, widest
        // 1000, margin 4 and width 600 give 410.
        h->setRange(
            0, qMax(qMax(0, qRound(plain_->WidestLine()) + 2 * margin + 2 - width), h->value()));
    }
}

void TRichEdit::UpdatePlainWrap() {
    if (!plain_) return;
    const int margin = int(document()->documentMargin());
    // The wrap width is the viewport less both margins and one pixel. UpdatePlainScroll then
    // follows the new line count.
    plain_->SetWrap(WordWrap(), viewport()->width() - 2 * margin - 1);
    UpdatePlainScroll();
    viewport()->update();
}

void TRichEdit::RestartBlink() {
    if (!plain_) return;
    // The caret is shown at once on every restart, so it stays visible while the user moves it.
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    // Each tick toggles the caret, so a tick is half the flash time. A flash time of 0, or no
    // focus, stops the timer.
    if (hasFocus() && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
    viewport()->update();
}

// ---- Painting ----

void TRichEdit::paintEvent(QPaintEvent* event) {
    if (!plain_) return QTextEdit::paintEvent(event);
    // The scroll ranges are brought up to date before each paint, since widths and line counts may
    // have changed since the last one.
    UpdatePlainScroll();
    QPainter painter(viewport());
    const QPalette colors = palette();
    painter.fillRect(event->rect(), colors.base());
    painter.setPen(colors.color(QPalette::Text));
    const TPlainText& text = plain_->Text();
    const TCharWidths& widths = plain_->Widths();
    const qreal lineHeight = plain_->LineHeight();
    const QPoint origin = PlainOrigin();
    // Only the display lines that the exposed rectangle touches are laid out and drawn.
    const int first = qMax(0, int((origin.y() + event->rect().top()) / lineHeight));
    const int last = qMin(plain_->DisplayLineCount() - 1,
                          int((origin.y() + event->rect().bottom()) / lineHeight));
    const int selStart = plain_->SelStart(), selEnd = plain_->SelEnd();
    const int caret = plain_->Position();
    const bool showCaret = caretShown_ && hasFocus();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(widths.Tab());
    QTextCharFormat selected;
    selected.setBackground(colors.brush(QPalette::Highlight));
    selected.setForeground(colors.brush(QPalette::HighlightedText));

    for (int line = first; line <= last; ++line) {
        const int start = plain_->DisplayLineStart(line);
        // A negative start is taken as past the last display line.
        if (start < 0) break;
        const int end = plain_->DisplayLineEnd(line);
        int from = start, to = end;
        qreal x0 = 0;
        if (end - start > kLongLine && !plain_->Wrapped()) {
            // Only the part in view: from the first character at the left edge, as many as
            // the narrowest characters could fill.
            from = qMax(start, plain_->PositionAt(line, origin.x()) - 1);
            x0 = plain_->XOf(from);
            // For example, a viewport 800 pixels wide takes at most 416 characters, starting one
            // character before the left edge so that a partly visible character is still drawn. x0
            // puts that part at its true x.
            to = qMin(end, from + viewport()->width() / 2 + 16);
        }
        QTextLayout layout(text.Mid(from, to - from), plain_->Font());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine row = layout.createLine();
        // A very wide line width together with NoWrap keeps the whole part on one row.
        if (row.isValid()) row.setLineWidth(1e7);
        layout.endLayout();
        QList<QTextLayout::FormatRange> ranges;
        if (selStart < to && selEnd > from) {
            // Selection bounds are made relative to `from`. For example, a selection from 10 to 30
            // with from 20 and to 50 gives the range 0 to 10.
            const int a = qMax(selStart, from) - from, b = qMin(selEnd, to) - from;
            ranges.append({a, b - a, selected});
        }
        const QPointF at(x0 - origin.x(), line * lineHeight - origin.y());
        layout.draw(&painter, at, ranges);
        // A selected line break shows as a space's width of selection.
        if (selStart <= end && selEnd > end && to == end && text.At(end) == u'\n') {
            // The line break's selection starts where the drawn text ends.
            const qreal x = at.x() + (row.isValid() ? row.naturalTextWidth() : 0);
            painter.fillRect(QRectF(x, at.y(), widths.Of(u' '), lineHeight), selected.background());
        }
        // At a wrap boundary one position ends one display line and starts the next. The caret is
        // drawn only on the line that DisplayLineOf names for it, never twice.
        if (showCaret && caret >= from && caret <= to && plain_->DisplayLineOf(caret) == line) {
            const qreal x = at.x() + (row.isValid() ? row.cursorToX(caret - from) : 0);
            // The x is floored so the one-pixel caret falls on a whole pixel.
            painter.fillRect(QRectF(std::floor(x), at.y(), 1, lineHeight), colors.text());
        }
    }
}

void TRichEdit::resizeEvent(QResizeEvent* event) {
    if (!plain_) return QTextEdit::resizeEvent(event);
    // The scroll area's own handling replaces QTextEdit's, so the empty rich document is not laid
    // out again. The plain text is then rewrapped to the new width.
    QAbstractScrollArea::resizeEvent(event);
    UpdatePlainWrap();
}

void TRichEdit::scrollContentsBy(int dx, int dy) {
    if (!plain_) return QTextEdit::scrollContentsBy(dx, dy);
    // Painting reads the scroll values through PlainOrigin, so a repaint is all that scrolling
    // needs.
    viewport()->update();
}

void TRichEdit::focusInEvent(QFocusEvent* event) {
    if (!plain_) return QTextEdit::focusInEvent(event);
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
}

void TRichEdit::focusOutEvent(QFocusEvent* event) {
    if (!plain_) return QTextEdit::focusOutEvent(event);
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

void TRichEdit::timerEvent(QTimerEvent* event) {
    // Timers other than the caret blink go to QTextEdit.
    if (event->timerId() != blink_.timerId()) return QTextEdit::timerEvent(event);
    caretShown_ = !caretShown_;
    viewport()->update(CaretRect().adjusted(-2, 0, 2, 0)); // only the caret's line is drawn again
}

// ---- Keys ----

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    // KeyDown handlers see every key first, in both modes, and can take it away from the editor.
    emit KeyDown(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    if (!plain_) return QTextEdit::keyPressEvent(event);
    if (PlainKey(event)) event->accept();
    else event->ignore();
}

void TRichEdit::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(event);
    if (!plain_) return QTextEdit::keyReleaseEvent(event);
    event->ignore();
}

// Returns true when the key was used. Vertical moves keep wantedX_; every key handled after them
// forgets it. Editing keys are tried only when the control is not read-only.
bool TRichEdit::PlainKey(QKeyEvent* e) {
    TPlainEditor& ed = *plain_;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const auto move = [&](int position) {
        ed.MoveTo(position, shift);
        ScrollToCaret();
    };
    const auto moveLines = [&](int lines) {
        const int line = ed.DisplayLineOf(ed.Position());
        const int target = qBound(0, line + lines, ed.DisplayLineCount() - 1);
        // The first vertical move records the caret's x, and the next ones reuse it. The caret can
        // therefore pass short lines and come back to its column.
        if (wantedX_ < 0) wantedX_ = ed.XOf(ed.Position());
        const qreal x = wantedX_;
        // A move that cannot leave the first or last line goes to the start or end of the text.
        // For example, Down on the last line moves to Length().
        move(target == line && lines != 0 ? (lines > 0 ? ed.Length() : 0)
                                          : ed.PositionAt(target, x));
        // Set again after the move, so the column holds whatever the move did.
        wantedX_ = x;
    };
    const auto edited = [&] {
        wantedX_ = -1;
        ScrollToCaret();
    };
    const int position = ed.Position();

    // Each branch runs the calls through the comma operator and returns true. Undo goes through
    // the control, Redo straight to the editor.
    if (e == QKeySequence::Undo) return Undo(), edited(), true;
    if (e == QKeySequence::Redo) return ed.Redo(), edited(), true;
    if (e == QKeySequence::Copy) return CopyToClipboard(), true;
    if (e == QKeySequence::Cut) return CutToClipboard(), edited(), true;
    if (e == QKeySequence::Paste) return PasteFromClipboard(), edited(), true;
    if (e == QKeySequence::SelectAll) return SelectAll(), true;

    if (e == QKeySequence::MoveToNextLine || e == QKeySequence::SelectNextLine)
        return moveLines(1), true;
    if (e == QKeySequence::MoveToPreviousLine || e == QKeySequence::SelectPreviousLine)
        return moveLines(-1), true;
    if (e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage) {
        // The view scrolls a page first, then the caret moves as many lines. The caret keeps its
        // place on screen, and setValue clamps at the ends.
        const int page = verticalScrollBar()->pageStep();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        return moveLines(page), true;
    }
    if (e == QKeySequence::MoveToPreviousPage || e == QKeySequence::SelectPreviousPage) {
        const int page = verticalScrollBar()->pageStep();
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        return moveLines(-page), true;
    }
    wantedX_ = -1;
    if (e == QKeySequence::MoveToNextChar || e == QKeySequence::SelectNextChar) {
        // Without Shift, a selection collapses to its end instead of moving on.
        if (!shift && ed.HasSelection()) return move(ed.SelEnd()), true;
        // A low surrogate after the caret means the caret sits on a high surrogate, so both halves
        // are skipped. For example, position 3 moves to 5.
        const bool pair = position + 1 < ed.Length() && ed.Text().At(position + 1).isLowSurrogate();
        return move(qMin(ed.Length(), position + (pair ? 2 : 1))), true;
    }
    if (e == QKeySequence::MoveToPreviousChar || e == QKeySequence::SelectPreviousChar) {
        if (!shift && ed.HasSelection()) return move(ed.SelStart()), true;
        // position > 1 keeps the two-step move from going below zero.
        const bool pair = position > 1 && ed.Text().At(position - 1).isLowSurrogate();
        return move(qMax(0, position - (pair ? 2 : 1))), true;
    }
    if (e == QKeySequence::MoveToNextWord || e == QKeySequence::SelectNextWord)
        return move(ed.NextWord(position)), true;
    if (e == QKeySequence::MoveToPreviousWord || e == QKeySequence::SelectPreviousWord)
        return move(ed.PreviousWord(position)), true;
    // Home and End work on the display line for the line and the block variants alike.
    if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::SelectStartOfLine ||
        e == QKeySequence::MoveToStartOfBlock || e == QKeySequence::SelectStartOfBlock)
        return move(ed.DisplayLineStart(ed.DisplayLineOf(position))), true;
    if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::SelectEndOfLine ||
        e == QKeySequence::MoveToEndOfBlock || e == QKeySequence::SelectEndOfBlock)
        return move(ed.DisplayLineLast(ed.DisplayLineOf(position))), true;
    if (e == QKeySequence::MoveToStartOfDocument || e == QKeySequence::SelectStartOfDocument)
        return move(0), true;
    if (e == QKeySequence::MoveToEndOfDocument || e == QKeySequence::SelectEndOfDocument)
        return move(ed.Length()), true;

    // In a read-only control every editing key below returns false, so it is ignored.
    if (isReadOnly()) return false;
    if (e == QKeySequence::DeleteStartOfWord) return ed.Backspace(true), edited(), true;
    if (e == QKeySequence::DeleteEndOfWord) return ed.DeleteForward(true), edited(), true;
    if (e == QKeySequence::Delete) return ed.DeleteForward(), edited(), true;
    // Backspace also works with Shift held. Any other modifier leaves it unhandled.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier))
        return ed.Backspace(), edited(), true;
    if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator)
        return ed.Insert(u"\n"), edited(), true;
    if (e->key() == Qt::Key_Tab && !(e->modifiers() & ~Qt::KeypadModifier)) {
        // With tabChangesFocus, Tab is left to the focus chain.
        if (tabChangesFocus()) return false;
        return ed.Insert(u"\t", true), edited(), true;
    }
    const QString typed = e->text();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Text typed with Ctrl or Meta is a command, not text. Surrogates are let through so
    // characters outside the basic plane can be typed.
    if (!typed.isEmpty() && !command && (typed.at(0).isPrint() || typed.at(0).isSurrogate()))
        return ed.Insert(typed, true), edited(), true;
    return false;
}

// ---- Mouse ----

void TRichEdit::mousePressEvent(QMouseEvent* event) {
    if (!plain_) {
        // In rich mode QTextEdit handles the press, and MouseDown is still emitted after it in
        // both modes.
        QTextEdit::mousePressEvent(event);
        emit MouseDown(event);
        return;
    }
    wantedX_ = -1;
    const int at = PlainPositionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A left press places the caret, or with Shift extends the selection, and starts a drag
        // selection.
        plain_->MoveTo(at, event->modifiers() & Qt::ShiftModifier);
        selecting_ = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        // A middle click pastes the primary selection at the clicked point, where the platform
        // supports it.
        plain_->SetSelection(at, at);
        PlainPaste(QClipboard::Selection);
    }
    RestartBlink();
    event->accept();
    emit MouseDown(event);
}

void TRichEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!plain_) return QTextEdit::mouseMoveEvent(event);
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // While the left button is held after a press, dragging extends the selection.
        plain_->MoveTo(PlainPositionAt(event->position().toPoint()), true);
        ScrollToCaret();
    }
    event->accept();
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!plain_) return QTextEdit::mouseReleaseEvent(event);
    // A selection made by dragging goes to the primary selection when the button is released.
    if (selecting_ && plain_->HasSelection() && QGuiApplication::clipboard()->supportsSelection())
        PlainCopy(QClipboard::Selection);
    selecting_ = false;
    event->accept();
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!plain_) return QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int at = PlainPositionAt(event->position().toPoint());
    // A double click selects the word at the point, from WordStart to WordEnd.
    plain_->SetSelection(plain_->WordStart(at), plain_->WordEnd(at));
    if (plain_->HasSelection() && QGuiApplication::clipboard()->supportsSelection())
        PlainCopy(QClipboard::Selection);
    event->accept();
}

void TRichEdit::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy < 0) emit WheelDown();
    else if (dy > 0) emit WheelUp();
    // In plain mode the scroll area scrolls the bars directly; the vertical bar steps in lines.
    if (plain_) QAbstractScrollArea::wheelEvent(event);
    else QTextEdit::wheelEvent(event);
}

// ---- Clipboard, drops and input methods ----

void TRichEdit::PlainCopy(QClipboard::Mode mode) {
    if (plain_->HasSelection()) QGuiApplication::clipboard()->setText(plain_->SelectedText(), mode);
}

void TRichEdit::PlainPaste(QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty()) return;
    // Pasted text is passed through PlainLines before it is inserted at the selection.
    plain_->Insert(PlainLines(text));
    ScrollToCaret();
}

void TRichEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!plain_) return QTextEdit::dragEnterEvent(event);
    // Only text is accepted for dropping, and only when the control can be edited.
    if (event->mimeData()->hasText() && !isReadOnly()) event->acceptProposedAction();
    else event->ignore();
}

void TRichEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!plain_) return QTextEdit::dragMoveEvent(event);
    if (event->mimeData()->hasText() && !isReadOnly()) event->acceptProposedAction();
    else event->ignore();
}

void TRichEdit::dropEvent(QDropEvent* event) {
    if (!plain_) return QTextEdit::dropEvent(event);
    if (!event->mimeData()->hasText() || isReadOnly()) return event->ignore();
    const int at = PlainPositionAt(event->position().toPoint());
    // The drop point becomes an empty selection, so a drop replaces nothing.
    plain_->SetSelection(at, at);
    plain_->Insert(PlainLines(event->mimeData()->text()));
    event->acceptProposedAction();
    setFocus();
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!plain_) return QTextEdit::inputMethodEvent(event);
    // Only committed text is inserted; preedit text is not shown.
    if (!event->commitString().isEmpty() && !isReadOnly()) {
        plain_->Insert(PlainLines(event->commitString()), true);
        ScrollToCaret();
    }
    event->accept();
}

QVariant TRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!plain_) return QTextEdit::inputMethodQuery(query);
    const int position = plain_->Position();
    const int line = plain_->Text().LineOf(position);
    const int lineStart = plain_->Text().LineStart(line);
    // Around the caret only: a line may be millions of characters long.
    const int from = qMax(lineStart, position - 500);
    const int to = qMin(lineStart + plain_->Text().LineLength(line), position + 500);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return QRectF(CaretRect());
    case Qt::ImFont: return plain_->Font();
    case Qt::ImCursorPosition: return position - from;
    // The anchor is clamped to that window, so an anchor far away reports at the window's edge.
    case Qt::ImAnchorPosition: return qBound(from, plain_->Anchor(), to) - from;
    case Qt::ImSurroundingText: return plain_->Text().Mid(from, to - from);
    case Qt::ImCurrentSelection:
        // A selection of more than 1000 characters is reported as empty.
        return plain_->SelEnd() - plain_->SelStart() <= 1000 ? plain_->SelectedText() : QString();
    case Qt::ImAbsolutePosition: return position;
    case Qt::ImTextBeforeCursor: return plain_->Text().Mid(from, position - from);
    case Qt::ImTextAfterCursor: return plain_->Text().Mid(position, to - position);
    default: return QTextEdit::inputMethodQuery(query);
    }
}
