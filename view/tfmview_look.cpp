// Appearance: background colour, font, wrapping, alignment, bullets, the alignment buttons.
#include "view/tfmview.h"

#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "view/events_pause.h"

#include <QAction>
#include <QToolButton>

// Applies the appearance commands to the editor: colour and font dialogs, word wrap, alignment and
// bullets, and shows the toolbar buttons that mirror them. Turning wrap on or off rewraps an
// unnamed text in place, but for a named file it first settles unsaved changes and then rereads
// the file through LoadNow. AlignBut and N45Click copy the editor's alignment and bullet state
// into the buttons and menu checks, and sbBulletClick and N50Click keep the bullet button and its
// menu item in step. ShowAlignButtons moves the buttons that follow the alignment group and hides
// or shows that group.
void TfmView::meColorClick() {
    if (const std::optional<TColor> color = dialogs_.ChooseColor(this, RichEdit1->Color()))
        RichEdit1->SetColor(*color);
}

// The dialog starts from the selection's attributes; cancelling leaves them untouched.
void TfmView::meFontClick() {
    if (const std::optional<TFontAttributes> font =
            dialogs_.ChooseFont(this, RichEdit1->SelAttributes()))
        SetSelFont(*font);
}

void TfmView::SetSelFont(const TFontAttributes& font) {
    RichEdit1->SetSelAttributes(font);
    // Everything selected: the control's own font follows.
    if (RichEdit1->SelStart() == 0 && RichEdit1->SelLength() >= RichEdit1->GetTextLen())
        RichEdit1->SetFont(font);
}

// The tooltip names what a click would do, so it has to be refreshed after every change of wrap.
void TfmView::HintWrap() {
    sbWrap->setToolTip(RichEdit1->WordWrap() ? "Выключить перенос строк"
                                             : "Включить перенос строк");
}

void TfmView::sbWrapClick() {
    // The final setChecked reads the control back, so the button shows the real state even when
    // QuestSave refuses.
    const bool wrap = !RichEdit1->WordWrap();
    // An unnamed text is rewrapped in place, and its caret is put back by hand from PendingCaret.
    // The title is the one a new text gets, which replaces the waiting caption.
    if (Doc().CurrentFile.isEmpty()) {
        ShowRichEdit(false);
        Doc().PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... переформатирование текста");
        RichEdit1->SetWordWrap(wrap);
        HintWrap();
        setWindowTitle("Ввод текста");
        RichEdit1->SetSelStart(Doc().PendingCaret);
        AllStrCount();
        ShowRichEdit(true);
    } else if (QuestSave()) {
        Doc().PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... переформатирование текста");
        ShowRichEdit(false);
        {
            const EventsPause pause(EventsOn);
            RichEdit1->SetWordWrap(wrap);
        }
        LoadNow();
        HintWrap();
        ShowRichEdit(true);
    }
    sbWrap->setChecked(RichEdit1->WordWrap());
}

void TfmView::AlignText(int alignment) {
    {
        const EventsPause pause(EventsOn);
        // The modified flag is restored afterwards, so a change of alignment alone never makes
        // QuestSave ask. The EditBlock makes that change one undo step.
        const bool modified = RichEdit1->Modified();
        {
            const TRichEdit::EditBlock oneStep(*RichEdit1);
            // 1 means right and 2 means centre; any other value, such as 0 or 7, means left.
            RichEdit1->SetAlignment(alignment == 1   ? TAlignment::taRightJustify
                                    : alignment == 2 ? TAlignment::taCenter
                                                     : TAlignment::taLeftJustify);
        }
        RichEdit1->SetModified(modified);
    }
    AlignBut();
}

void TfmView::AlignBut() {
    // Any alignment other than these three leaves the alignment buttons as they were.
    switch (RichEdit1->Alignment()) {
    case TAlignment::taLeftJustify: sbLeft->setChecked(true); break;
    case TAlignment::taRightJustify: sbRight->setChecked(true); break;
    case TAlignment::taCenter: sbCenter->setChecked(true); break;
    }
    sbBullet->setChecked(RichEdit1->Numbering() == TNumberingStyle::nsBullet);
}

void TfmView::N45Click() {
    const TAlignment a = RichEdit1->Alignment();
    N47->setChecked(a == TAlignment::taLeftJustify);
    N48->setChecked(a == TAlignment::taCenter);
    N49->setChecked(a == TAlignment::taRightJustify);
    N50->setChecked(RichEdit1->Numbering() == TNumberingStyle::nsBullet);
}

// The button's own check state decides; N50Click sets that state before calling this.
void TfmView::sbBulletClick() {
    RichEdit1->SetNumbering(sbBullet->isChecked() ? TNumberingStyle::nsBullet
                                                  : TNumberingStyle::nsNone);
}

void TfmView::N50Click() {
    // The action has toggled its own check mark already.
    sbBullet->setChecked(N50->isChecked());
    sbBulletClick();
}

void TfmView::ShowAlignButtons(bool show) {
    // With the alignment group shown, sbNastr goes 4 px right of Bevel9; with it hidden, sbNastr
    // takes sbLeft's place. Bevel10 then follows 25 px right of sbNastr.
    sbNastr->move(show ? Bevel9->x() + 4 : sbLeft->x(), sbNastr->y());
    Bevel10->move(sbNastr->x() + 25, Bevel10->y());
    for (QWidget* w :
         std::initializer_list<QWidget*>{sbLeft, sbCenter, sbRight, sbBullet, Bevel8, Bevel9})
        w->setVisible(show);
    PosCounts();
}
