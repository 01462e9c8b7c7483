// Editing commands, key bindings, indents and tab stops with the mouse, the status line.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "view/events_pause.h"
#include "view/keyboard_layout.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <optional>

namespace {
// Exactly the given modifiers (the keypad flag aside, which says where the key is).
bool Exactly(const QKeyEvent* e, Qt::KeyboardModifiers m) {
    return (e->modifiers() & ~Qt::KeypadModifier) == m;
}
bool None(const QKeyEvent* e) { return Exactly(e, Qt::NoModifier); }
} // namespace

int TfmView::PixToInd(int pixels) { return (3 * pixels - 5) / 5; }

void TfmView::RichEdit1KeyDown(QKeyEvent* e, bool* handled) {
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !DialogsClosed) {
        *handled = true; // a search dialog is open: Enter does not reach the text
        return;
    }
    if (key == Qt::Key_Escape) {
        *handled = true;
        EscapePressed();
        return;
    }
    const bool mainKeyboard = !(e->modifiers() & Qt::KeypadModifier);
    if (key >= Qt::Key_1 && key <= Qt::Key_7 && mainKeyboard && Exactly(e, Qt::ControlModifier)) {
        Encoding(key - Qt::Key_1); // Ctrl+7: UTF-8
        return;
    }
    if (key == Qt::Key_0 && mainKeyboard && Exactly(e, Qt::ControlModifier)) {
        DetectEncoding();
        return;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && Exactly(e, Qt::AltModifier)) {
        *handled = true; // Alt with a digit is a command, never a digit typed into the text
        if (key >= Qt::Key_1 && key <= Qt::Key_5 && mainKeyboard && !e->isAutoRepeat())
            SaveScreen(key - Qt::Key_0);
        return;
    }
    if (Exactly(e, Qt::ControlModifier)) {
        switch (key) {
        case Qt::Key_F: FindDialogOpen(); return;
        case Qt::Key_R: ReplaceDialogOpen(); return;
        case Qt::Key_V:
            *handled = true; // the control does not paste by itself
            PasteText();
            return;
        case Qt::Key_Y: DeleteLine(); return;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_F2:
        if (!None(e)) return;
        IndentMode = 3;
        if (!TabCollecting) {
            // A repeat of the held key goes on with the stops clicked so far.
            if (f2Held_.BeginsHold(*e)) TabStops.clear();
            TabCollecting = true;
        }
        return;
    case Qt::Key_F3:
        if (None(e)) FindNext();
        return;
    case Qt::Key_F4:
        if (None(e)) ReplaceNext();
        return;
    case Qt::Key_F5: ToggleSelStyle(fsBold); return;
    case Qt::Key_F6: ToggleSelStyle(fsItalic); return;
    case Qt::Key_F7: ToggleSelStyle(fsUnderline); return;
    case Qt::Key_F8:
        if (None(e)) RichEdit1->SetSelSize(RichEdit1->SelAttributes().Size + 1);
        return;
    case Qt::Key_F9:
        if (None(e)) RichEdit1->SetSelSize(RichEdit1->SelAttributes().Size - 1);
        return;
    case Qt::Key_F10:
        if (Exactly(e, Qt::ShiftModifier)) {
            *handled = true;
            meFontClick();
        }
        return;
    case Qt::Key_F11:
        if (None(e)) IndentMode = 1;
        return;
    case Qt::Key_F12:
        if (None(e)) IndentMode = 2;
        return;
    default: return;
    }
}

void TfmView::ToggleSelStyle(int bit) {
    const int style = RichEdit1->SelAttributes().Style;
    RichEdit1->SetSelStyle(style & bit ? style & ~bit : style | bit);
}

// Only letting the key go ends its mode; a repeat while it is held ends nothing.
void TfmView::RichEdit1KeyUp(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    switch (e->key()) {
    case Qt::Key_F2:
        if (!f2Held_.Releases(*e)) break;
        IndentMode = 0;
        TabCollecting = false;
        break;
    case Qt::Key_F11:
    case Qt::Key_F12: IndentMode = 0; break;
    default: break;
    }
}

void TfmView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        EscapePressed();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Esc closes the window unless a search dialog is open.
void TfmView::EscapePressed() {
    if (DialogsClosed) meClsWClick();
}

void TfmView::RichEdit1MouseDown(QMouseEvent* e) {
    const bool plainClick = e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton &&
                            e->modifiers() == Qt::NoModifier &&
                            e->type() == QEvent::MouseButtonPress;
    if (plainClick && IndentMode != 0) {
        const EventsPause pause(EventsOn);
        const bool modified = RichEdit1->Modified();
        const int x = int(e->position().x());
        auto oneStep = std::make_optional<TRichEdit::EditBlock>(*RichEdit1);
        switch (IndentMode) {
        case 1: {
            const double first = PixToInd(x);
            RichEdit1->SetFirstIndent(first);
            RichEdit1->SetLeftIndent(-RichEdit1->FirstIndent());
            break;
        }
        case 2: RichEdit1->SetRightIndent(PixToInd(RichEdit1->viewport()->width() - x)); break;
        case 3:
            // Entries clicked before stay as the paragraph holds them; this click adds one.
            for (int i = 0; i < TabStops.size() && i < RichEdit1->TabCount(); ++i)
                TabStops[i] = RichEdit1->Tab(i);
            if (TabStops.size() < TRichEdit::kMaxTabs) TabStops.append(PixToInd(x));
            RichEdit1->SetTabs(TabStops);
            break;
        default: break;
        }
        oneStep.reset();
        RichEdit1->SetModified(modified);
        AllStrCount();
    }
    StrCount();
}

void TfmView::RichEdit1SelectionChange() {
    if (!EventsOn) return;
    StrCount();
    AlignBut();
    // With the option on, the keyboard follows the letters the caret moves into; without it
    // the program never touches the layout.
    if (KbdPara) {
        const int caret = RichEdit1->SelStart();
        const QChar around[] = {RichEdit1->CharAt(caret - 1), RichEdit1->CharAt(caret)};
        layouts_->Select(ScriptAt(QString(around, 2), 1));
    }
}

// ---- Status line ----

int TfmView::GetLine() const {
    const int line = RichEdit1->LineFromChar(-1);
    const QPoint caret = RichEdit1->CaretRect().topLeft();
    const QPoint start = RichEdit1->PosFromChar(RichEdit1->SelStart());
    return (start.y() > caret.y() && start.x() < caret.x()) ? line - 1 : line;
}

void TfmView::StrCount() {
    const int line = GetLine();
    const int start = RichEdit1->LineIndex(line);
    Label1->setText(QString("[ %1  %2  %3 ]")
                        .arg(line + 1)
                        .arg(RichEdit1->SelStart() - start + 1)
                        .arg(RichEdit1->LineLength(line)));
    Label1->adjustSize();
    PosCounts();
}

void TfmView::AllStrCount() {
    int lines = RichEdit1->LineCount();
    if (lines > 0 && RichEdit1->LineLength(lines - 1) == 0) --lines;
    Label2->setText(QString::number(lines));
    Label2->adjustSize();
}

void TfmView::PosCounts() {
    const int left = qMax(width() - 180, sbNastr->x() + 35);
    Label1->move(left, (32 - Label1->height()) / 2);
    const int width1 = Label1->width();
    Label2->move(width1 <= 125 ? left + 125 : left + width1 + 5, (32 - Label2->height()) / 2);
}

// ---- Clipboard and lines ----

// Pastes in the document's font, as one undo step. What was pasted is measured in the
// document, not on the clipboard: a CR LF there is one paragraph break here.
void TfmView::PasteText() {
    {
        const EventsPause pause(EventsOn);
        const TRichEdit::EditBlock oneStep(*RichEdit1);
        const int start = RichEdit1->SelStart();
        RichEdit1->PasteFromClipboard(false);
        const int end = RichEdit1->SelStart();
        RichEdit1->SetSelStart(start);
        RichEdit1->SetSelLength(end - start);
        SetSelFont(RichEdit1->Font());
        RichEdit1->SetSelStart(end);
    }
    RichEdit1Change();
}

void TfmView::CopyText() {
    if (RichEdit1->SelLength() > 0) RichEdit1->CopyToClipboard();
}

void TfmView::CutText() {
    if (RichEdit1->SelLength() > 0) RichEdit1->CutToClipboard();
}

void TfmView::DeleteLine() {
    const int first = GetLine();
    const int last =
        RichEdit1->SelLength() == 0
            ? first + 1
            : RichEdit1->LineFromChar(RichEdit1->SelStart() + RichEdit1->SelLength()) + 1;
    {
        const EventsPause pause(EventsOn);
        const int from = RichEdit1->LineIndex(first);
        const int to = RichEdit1->LineIndex(last);
        RichEdit1->SetSelStart(from);
        RichEdit1->SetSelLength((to < 0 ? RichEdit1->GetTextLen() : to) - from);
    }
    RichEdit1->ClearSelection();
}

// ---- Menus opening ----

void TfmView::N14Click() {
    mBack->setEnabled(sbBack->isEnabled());
    mCutStr->setEnabled(RichEdit1->GetTextLen() > 0);
    const bool selected = RichEdit1->SelLength() > 0;
    mCopy->setEnabled(selected);
    mCut->setEnabled(selected);
    mIns->setEnabled(RichEdit1->CanPaste());
    mInsF->setEnabled(RichEdit1->CanPaste());
}

void TfmView::PopupMenu1Popup() {
    mpDelStr->setEnabled(RichEdit1->GetTextLen() > 0);
    const bool selected = RichEdit1->SelLength() > 0;
    N2->setEnabled(selected);
    N3->setEnabled(selected);
    N4->setEnabled(RichEdit1->CanPaste());
    N7->setEnabled(RichEdit1->CanPaste());
    SavedScrRead();
}
