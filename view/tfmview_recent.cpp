// The recent-files list at the end of the "Файл" menu.
#include "view/tfmview.h"

#include "richedit/trichedit.h"

#include <QAction>

void TfmView::SaveHist() {
    Recent.Save({CurrentFile, CurrentCode, RichEdit1->SelStart()});
}

void TfmView::LoadHist() {
    Recent.Load();
    bool any = false;
    for (int n = 1; n <= RecentFiles::kEntries; ++n) {
        QAction* item = FileItems[size_t(n - 1)];
        const QString& name = Recent.Slot(n).name;
        item->setText(name);
        item->setVisible(!name.isEmpty());
        any = any || !name.isEmpty();
    }
    N43->setVisible(any);
}

void TfmView::FileClick(int n) {
    if (!QuestSave()) return;
    SaveHist();
    PrevFile = CurrentFile;
    PrevCode = CurrentCode;
    CurrentFile = FileItems[size_t(n - 1)]->text();
    CurrentCode = TRusCode(Recent.Slot(n).code);
    DownButt();
    LoadNewFile(Recent.Slot(n).caret);
}
