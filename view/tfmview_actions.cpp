// Commands that the toolbar, the main menu and the context menu share, and how their enabled
// state follows the document.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "view/toolbar_icons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolButton>

namespace {
QAction* SharedAction(QObject* owner, ToolIcon icon, const QString& caption, const QString& hint) {
    auto* action = new QAction(MakeToolIcon(icon), caption, owner);
    action->setToolTip(hint);
    action->setIconVisibleInMenu(false);
    action->setEnabled(false);
    return action;
}
} // namespace

void TfmView::BuildActions() {
    mBack = SharedAction(this, ToolIcon::Undo, "Отмена (Ctrl-Z)", "Отменить последнее изменение");
    mCut = SharedAction(this, ToolIcon::Cut, "Вырезать (Ctrl-X)", "Вырезать текст");
    mCopy = SharedAction(this, ToolIcon::Copy, "Копировать (Ctrl-C)", "Копировать текст");
    mIns = SharedAction(this, ToolIcon::Paste, "Вставить  (Ctrl-V)", "Вставить текст");
    connect(mBack, &QAction::triggered, this, [this] { RichEdit1->Undo(); });
    connect(mCut, &QAction::triggered, this, &TfmView::CutText);
    connect(mCopy, &QAction::triggered, this, &TfmView::CopyText);
    connect(mIns, &QAction::triggered, this, &TfmView::PasteText);
}

// The document says what can be done: Save follows the modified flag, Undo the undo stack,
// Cut and Copy the selection, Paste the clipboard (from the first moment, not only from its
// next change). The text control passes these on across the loads that replace its document.
void TfmView::FollowDocument() {
    connect(RichEdit1, &TRichEdit::ModifiedChanged, sbSave, &QToolButton::setEnabled);
    connect(RichEdit1, &TRichEdit::UndoAvailable, mBack, &QAction::setEnabled);
    connect(RichEdit1, &TRichEdit::CopyAvailable, mCut, &QAction::setEnabled);
    connect(RichEdit1, &TRichEdit::CopyAvailable, mCopy, &QAction::setEnabled);
    auto followClipboard = [this] {
        mIns->setEnabled(RichEdit1->CanPaste());
        N4->setEnabled(RichEdit1->CanPaste());
    };
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, followClipboard);
    followClipboard();
    sbSave->setEnabled(RichEdit1->Modified());
    mBack->setEnabled(RichEdit1->CanUndo());
}
