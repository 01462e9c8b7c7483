// Files dropped on the window from a file manager.
#include "view/tfmview.h"

#include "codepage/sysbib.h"
#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "view/dragfile.h"

#include <QDropEvent>
#include <QMimeData>

namespace {
// Takes drops of addresses (text/uri-list) away from the text control, which would insert
// them as text, and from the rest of the window, and hands them to the window. Other drops
// (text dragged about) go on as before.
class FileDropFilter : public QObject {
public:
    explicit FileDropFilter(TfmView& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasUrls()) return false;
        if (!window_.acceptDrops()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop) Dropped(*qobject_cast<QWidget*>(watched), *drop);
        return true;
    }

private:
    void Dropped(QWidget& where, const QDropEvent& drop) {
        QWidget* area = window_.RichEdit1->viewport();
        const QPoint at = area->mapFromGlobal(where.mapToGlobal(drop.position().toPoint()));
        const std::unique_ptr<TDragDropInfo> info =
            CreateDropInfo(*drop.mimeData(), at, area->rect());
        window_.WMDropFiles(*info);
    }

    TfmView& window_;
};
} // namespace

void TfmView::AcceptDroppedFiles() {
    auto* filter = new FileDropFilter(*this); // the window owns it
    RichEdit1->viewport()->installEventFilter(filter);
    installEventFilter(filter);
    setAcceptDrops(true);
}

void TfmView::WMDropFiles(const TDragDropInfo& info) {
    const QString file = DroppedFileToOpen(info);
    if (file.isEmpty() || !QuestSave()) return;
    // The code page in use stays.
    Doc().Open(LongFileName(file), Doc().CurrentCode);
    LoadNewFile(0);
}
