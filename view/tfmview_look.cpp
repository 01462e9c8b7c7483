// Appearance: background colour, font, wrapping, alignment, bullets, the alignment buttons.
#include "view/tfmview.h"

#include "richedit/trichedit.h"

#include <QAction>
#include <QToolButton>

void TfmView::meColorClick() {
    if (const std::optional<TColor> color = dialogs_.ChooseColor(this, RichEdit1->Color()))
        RichEdit1->SetColor(*color);
}

void TfmView::meFontClick() {
    if (const std::optional<TFontSpec> font = dialogs_.ChooseFont(this, RichEdit1->SelAttributes()))
        SetSelFont(*font);
}

void TfmView::SetSelFont(const TFontSpec& font) {
    RichEdit1->SetSelAttributes(font);
    // Everything selected: the control's own font follows.
    if (RichEdit1->SelStart() == 0 && RichEdit1->SelLength() >= RichEdit1->GetTextLen())
        RichEdit1->SetFont(font);
}

void TfmView::HintWrap() {
    sbWrap->setToolTip(RichEdit1->WordWrap() ? "Выключить перенос строк"
                                             : "Включить перенос строк");
}

void TfmView::sbWrapClick() {
    const bool wrap = !RichEdit1->WordWrap();
    if (CurrentFile.isEmpty()) {
        ShowRichEdit(false);
        PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... переформатирование текста");
        RichEdit1->SetWordWrap(wrap);
        HintWrap();
        setWindowTitle("Ввод текста");
        RichEdit1->SetSelStart(PendingCaret);
        AllStrCount();
        ShowRichEdit(true);
    } else if (QuestSave()) {
        PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... переформатирование текста");
        ShowRichEdit(false);
        EventsOn = false;
        RichEdit1->SetWordWrap(wrap);
        if (CurrentCode == rcRtf) RichEdit1->PlainText = false;
        LoadNow();
        RichEdit1->PlainText = true;
        HintWrap();
        ShowRichEdit(true);
    }
    sbWrap->setChecked(RichEdit1->WordWrap());
}

void TfmView::AlignText(int alignment) {
    EventsOn = false;
    const bool modified = RichEdit1->Modified();
    RichEdit1->SetAlignment(alignment == 1   ? TAlignment::taRightJustify
                            : alignment == 2 ? TAlignment::taCenter
                                             : TAlignment::taLeftJustify);
    RichEdit1->SetModified(modified);
    EventsOn = true;
    AlignBut();
}

void TfmView::AlignBut() {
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
    sbNastr->move(show ? Bevel9->x() + 4 : sbLeft->x(), sbNastr->y());
    Bevel10->move(sbNastr->x() + 25, Bevel10->y());
    for (QWidget* w :
         std::initializer_list<QWidget*>{sbLeft, sbCenter, sbRight, sbBullet, Bevel8, Bevel9})
        w->setVisible(show);
    PosCounts();
}
