// The recent-files list at the end of the "Файл" menu.
#include "view/tfmview.h"

#include "codepage/display_name.h"
#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/tregistry.h"

#include <QAction>

// A settings store that cannot be written stops the recording with its message; the command
// that recorded goes on.
void TfmView::SaveHist() {
    try {
        Recent.Save({Doc().CurrentFile, Doc().CurrentCode, RichEdit1->SelStart()});
    } catch (const ERegistryException& e) {
        Message(e.Message());
    }
}

void TfmView::LoadHist() {
    Recent.Load();
    bool any = false;
    for (int n = 1; n <= RecentFiles::kEntries; ++n) {
        QAction* item = FileItems[size_t(n - 1)];
        const QString& name = Recent.Slot(n).name;
        item->setText(DisplayName(name).replace('&', "&&")); // a name, not a mnemonic
        item->setVisible(!name.isEmpty());
        any = any || !name.isEmpty();
    }
    N43->setVisible(any);
}

void TfmView::FileClick(int n) {
    if (!QuestSave()) return;
    SaveHist();
    Doc().Open(Recent.Slot(n).name, TRusCode(Recent.Slot(n).code));
    DownButt();
    LoadNewFile(Recent.Slot(n).caret);
}
