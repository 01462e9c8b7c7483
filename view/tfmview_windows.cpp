// Other windows: the "Окно" menu, new windows, closing this window, Exit.
#include "view/tfmview.h"

#include "codepage/sysbib.h"
#include "richedit/trichedit.h"
#include "view/bring_to_front.h"
#include "view/window_peers.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTimer>

namespace {
// Every copy is the same program, started without a shell: a name with blanks stays one
// argument.
void StartCopy(const QStringList& arguments) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

// A question of this window's own is open, or a long operation runs.
bool Busy() { return QApplication::activeModalWidget() || QApplication::overrideCursor(); }

constexpr int kBusyRetryMs = 250;
} // namespace

void TfmView::BuildWindowCommands() {
    peers_ = std::make_unique<WindowPeers>(TempDirectory(), windowTitle());
    connect(this, &QWidget::windowTitleChanged, peers_.get(), &WindowPeers::SetCaption);
    connect(peers_.get(), &WindowPeers::ActivationRequested, this, [this] { BringToFront(this); });
    connect(peers_.get(), &WindowPeers::CloseRequested, this, &TfmView::CloseWhenAsked);

    connect(N10, &QAction::triggered, this, &TfmView::N10Click);
    connect(N15, &QAction::triggered, this, &TfmView::N10Click);
    connect(meOpenW, &QAction::triggered, this, &TfmView::meOpenWClick);
    connect(meClsW, &QAction::triggered, this, &TfmView::meClsWClick);
    connect(N30, &QAction::triggered, this, &TfmView::N30Click);
    connect(meWnd, &QMenu::aboutToShow, this, &TfmView::FillMenu);
    AcceptDroppedFiles();
}

void TfmView::FillMenu() {
    const QList<QAction*> items = meWnd->actions();
    for (qsizetype i = 2; i < items.size(); ++i) {
        meWnd->removeAction(items[i]);
        items[i]->deleteLater();
    }
    for (const WindowEntry& window : peers_->Enumerate()) {
        QString caption = window.caption;
        QAction* item = meWnd->addAction(caption.replace('&', "&&"));
        // Only the window's own item carries a mark.
        item->setCheckable(window.handle == peers_->OwnHandle());
        item->setChecked(item->isCheckable());
        connect(item, &QAction::triggered, this, [this, window] { ChangeWindow(window); });
    }
}

void TfmView::ChangeWindow(const WindowEntry& window) { peers_->Activate(window); }

void TfmView::N10Click() { StartCopy({}); }

void TfmView::meOpenWClick() {
    const std::optional<FileChoice> choice = dialogs_.OpenFile(this, OpenRequest());
    if (!choice) return;
    openFilterIndex_ = choice->filterIndex;
    StartCopy({LongFileName(choice->fileName)});
}

void TfmView::meClsWClick() {
    if (!QuestSave()) return;
    RichEdit1->SetModified(false);
    if (const std::vector<WindowEntry> windows = peers_->Enumerate();
        const WindowEntry* next = WindowAfterClosing(windows, peers_->OwnHandle()))
        peers_->Activate(*next);
    close();
}

void TfmView::N30Click() {
    // Each of the others closes on its own, with its own question; this one does not wait.
    for (const WindowEntry& window : peers_->Enumerate())
        if (window.handle != peers_->OwnHandle()) peers_->RequestClose(window);
    close();
}

// Another copy asked this window to close: as the close box would, once it is free to ask.
void TfmView::CloseWhenAsked() {
    if (Busy()) {
        QTimer::singleShot(kBusyRetryMs, this, &TfmView::CloseWhenAsked);
        return;
    }
    close();
}
