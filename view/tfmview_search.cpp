// Search and replace through the Find and Replace boxes, F3 and F4.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "view/events_pause.h"
#include "view/find_dialog.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>

// Each box is made once, on first use, and then reused. Shown records which box was used last, so
// FindNew reads its text from that box. Closed sets DialogsClosed back to true.
FindDialog* TfmView::SearchDialog(bool replace) {
    std::unique_ptr<FindDialog>& dialog = replace ? replaceDialog_ : findDialog_;
    if (!dialog) {
        dialog =
            std::make_unique<FindDialog>(replace ? FindDialog::Replace : FindDialog::Find, this);
        connect(dialog.get(), &FindDialog::Shown, this, [this, replace] {
            LastFindIsReplace = replace;
            DialogsClosed = false;
        });
        connect(dialog.get(), &FindDialog::Closed, this, [this] { DialogsClosed = true; });
        connect(dialog.get(), &FindDialog::FindNextClicked, this, &TfmView::FindNew);
        connect(dialog.get(), &FindDialog::ReplaceClicked, this, &TfmView::ReplaceNew);
        connect(dialog.get(), &FindDialog::ReplaceAllClicked, this, &TfmView::ReplaceAll);
    }
    return dialog.get();
}

void TfmView::FindDialogOpen() {
    FindDialog* dialog = SearchDialog(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TfmView::ReplaceDialogOpen() {
    FindDialog* dialog = SearchDialog(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TfmView::CloseDialogs() {
    // Either box may not have been made yet, so each pointer is checked before use.
    for (FindDialog* d : {findDialog_.get(), replaceDialog_.get()})
        if (d && d->isVisible()) d->close();
}

void TfmView::FindNext() {
    // F3 goes ahead if either box holds text. FindNew still reads only the box named by
    // LastFindIsReplace, so it returns quietly when that box is empty.
    const bool haveText = (replaceDialog_ && !replaceDialog_->FindText().isEmpty()) ||
                          (findDialog_ && !findDialog_->FindText().isEmpty());
    if (!haveText) return;
    // The boxes are closed before searching, so the match shows in the text and not under a box.
    CloseDialogs();
    FindNew();
}

void TfmView::ReplaceNext() {
    if (!replaceDialog_ || replaceDialog_->FindText().isEmpty()) return;
    CloseDialogs();
    ReplaceNew();
}

void TfmView::FindNew() {
    // A search uses the box that was shown last, whether it is the Find box or the Replace box.
    const FindDialog* dialog = LastFindIsReplace ? replaceDialog_.get() : findDialog_.get();
    if (!dialog || dialog->FindText().isEmpty()) return;
    const QString what = dialog->FindText();
    // An empty selection: from the caret itself; a selection: one character after its start,
    // so that overlapping occurrences are found one by one.
    const int from = RichEdit1->SelStart() + (RichEdit1->SelLength() > 0 ? 1 : 0);
    const int found = RichEdit1->FindText(what, from, -1, {dialog->MatchCase(), false});
    if (found < 0) {
        // When nothing is found, the caret and the selection stay where they were.
        Message("Подстрока \"" + what + "\" - не найдена", MsgKind::Information);
        return;
    }
    // The next key typed goes into the text, at the match; the box stays open beside it.
    activateWindow();
    RichEdit1->setFocus();
    // For example, a match of "abc" at offset 10 selects 10 to 13, and the next search then starts
    // at 11.
    RichEdit1->SetSelStart(found);
    RichEdit1->SetSelLength(int(what.size()));
}

bool TfmView::SameAsSearched(const QString& selected) const {
    // This dereferences replaceDialog_ without a check, so callers must first make sure the
    // Replace box exists, as ReplaceNew does.
    const Qt::CaseSensitivity cs =
        replaceDialog_->MatchCase() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return selected.compare(replaceDialog_->FindText(), cs) == 0;
}

void TfmView::ReplaceNew() {
    if (!replaceDialog_) return;
    // Replacing happens only when the current selection equals the search text, with case compared
    // as the box says. A Replace click with no earlier match does nothing. It also does not move
    // on to the next occurrence.
    if (RichEdit1->SelLength() == 0 || !SameAsSearched(RichEdit1->SelText())) return;
    RichEdit1->SetSelText(replaceDialog_->ReplaceText());
}

int TfmView::ReplaceEverywhere(const QString& what, const QString& with, bool matchCase) {
    return RichEdit1->ReplaceAll(what, with, matchCase);
}

void TfmView::ReplaceAll() {
    // This is reached only through the Replace box's own signal, so replaceDialog_ is set. The box
    // is closed before the texts are read.
    replaceDialog_->close();
    const QString what = replaceDialog_->FindText(), with = replaceDialog_->ReplaceText();
    int count = 0;
    {
        const EventsPause pause(EventsOn);
        count = ReplaceEverywhere(what, with, replaceDialog_->MatchCase());
    }
    RichEdit1->setFocus();
    // Called by hand once the event pause has ended, after the whole batch of replacements.
    RichEdit1Change();
    StrCount(); // the caret stands after the last replacement
    Message(QString("Сделано %1 замен:  %2 ---> %3").arg(count).arg(what, with),
            MsgKind::Information);
}

// Runs as the Search menu opens. F3 is enabled by the Find box's text alone. F4 needs both texts
// in the Replace box to be non-empty. Going to the marked line needs a mark, where -1 means none.
void TfmView::N20Click() {
    N22->setEnabled(findDialog_ && !findDialog_->FindText().isEmpty());
    N32->setEnabled(replaceDialog_ && !replaceDialog_->FindText().isEmpty() &&
                    !replaceDialog_->ReplaceText().isEmpty());
    N25->setEnabled(MarkedPos >= 0);
}
