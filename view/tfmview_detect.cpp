// Which code page a text is in: the detector's answer as a command, every reading side by
// side, detection when a new file opens; the status bar with the file's code page and line
// breaks, and the menu switches that go with them.
#include "view/tfmview.h"

#include "codepage/detector.h"
#include "codepage/readings.h"
#include "document/document_session.h"
#include "platform/file_by_name.h"
#include "settings/option_flags.h"
#include "settings/tregistry.h"
#include "view/readings_dialog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

// Whether the detector's answer is worth following: the bytes read differently in different
// code pages (a text without a Russian letter reads the same in all of them), or are RTF.
bool WorthFollowing(const detector::Detection& found) {
    return !found.ranked.empty() && (found.hasCyrillic || found.best() == rcRtf);
}

} // namespace

void TfmView::BuildCodePageExtras() {
    N33->addSeparator();
    mDetect = N33->addAction("Определить кодировку\tCtrl+0");
    mAllCodes = N33->addAction("Все кодировки...");
    N33->addSeparator();
    mDetectOnOpen = N33->addAction("Определять кодировку при открытии");
    mKeepBreaks = N33->addAction("Сохранять переводы строк файла");
    connect(mDetect, &QAction::triggered, this, &TfmView::DetectEncoding);
    connect(mAllCodes, &QAction::triggered, this, &TfmView::ShowReadings);
    const std::pair<QAction*, const IntegerValue*> switches[] = {
        {mDetectOnOpen, &options::DetectCode}, {mKeepBreaks, &options::KeepBreaks}};
    for (const auto& [action, flag] : switches) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action, flag](bool on) {
            try {
                WriteOptionFlag(*flag, on);
            } catch (const ERegistryException& e) {
                action->setChecked(!on);
                Message(e.Message());
            }
        });
    }
    // The store is the one place the switches live: another copy of the program may have
    // changed them.
    connect(N33, &QMenu::aboutToShow, this, [this] {
        mDetectOnOpen->setChecked(ReadOptionFlag(options::DetectCode));
        mKeepBreaks->setChecked(ReadOptionFlag(options::KeepBreaks));
    });

    StatusCode = new QLabel(this);
    StatusCode->setObjectName("StatusCode");
    StatusCode->setToolTip("Кодировка текста");
    StatusBreaks = new QLabel(this);
    StatusBreaks->setObjectName("StatusBreaks");
    StatusBreaks->setToolTip("Переводы строк в файле");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(StatusCode);
    statusBar()->addPermanentWidget(StatusBreaks);
}

void TfmView::ShowFileFormat() {
    StatusCode->setText(QString::fromLatin1(RusCodeCaption(Doc().CurrentCode)));
    StatusBreaks->setText(Doc().FileBreaks ? LineBreakName(*Doc().FileBreaks) : QString());
}

void TfmView::DetectEncoding() {
    const detector::Detection found =
        detector::DetectCodePage(Doc().Sample(detector::kDetectLimit));
    if (!WorthFollowing(found)) {
        Message("В тексте нет русских букв: он читается одинаково во всех кодировках.",
                MsgKind::Information);
        return;
    }
    Encoding(found.best());
}

void TfmView::ShowReadings() {
    auto* box = new ReadingsDialog(ReadingsOf(Doc().Sample(detector::kDetectLimit), Doc().PDos),
                                   Doc().CurrentCode, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Queued: the box is closed and its list done with the click before the text is read again.
    connect(
        box, &ReadingsDialog::Chosen, this, [this](int code) { Encoding(code); },
        Qt::QueuedConnection);
    box->show();
}

TRusCode TfmView::CodeForOpening(const QString& file, TRusCode otherwise) {
    if (!ReadOptionFlag(options::DetectCode)) return otherwise;
    for (int n = 1; n <= RecentFiles::kEntries; ++n)
        if (Recent.Slot(n).name == file) return otherwise; // opens as it always did
    QFile f;
    if (!OpenByName(f, file, QIODevice::ReadOnly)) return otherwise; // the load says what is wrong
    const detector::Detection found = detector::DetectCodePage(f.read(detector::kDetectLimit));
    return WorthFollowing(found) ? TRusCode(found.best()) : otherwise;
}
