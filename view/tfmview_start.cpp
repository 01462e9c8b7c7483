// Start-up, the stored appearance, captions, closing.
#include "view/tfmview.h"

#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "document/document_session.h"
#include "platform/file_name.h"
#include "richedit/trichedit.h"
#include "settings/settings_schema.h"
#include "settings/stored_options.h"
#include "settings/tregistry.h"
#include "view/command_line.h"
#include "view/when_exposed.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QToolButton>

void TfmView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TfmView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfmView::FormActivate() {
    RichEdit1->setFocus();
    OfferReload();
}

// A file another program changed while it was shown here: offer to read it again (asked
// once per change; an answer of No keeps the text and takes the file as it is now).
void TfmView::OfferReload() {
    if (askingReload_ || !shownOnce_ || !Doc().ChangedOnDisk()) return;
    askingReload_ = true;
    const QString question =
        "Файл " + DisplayName(Doc().CurrentFile) +
        " изменен другой программой. Загрузить его заново ?" +
        (RichEdit1->Modified() ? QString(" Изменения текста в окне будут потеряны.") : QString());
    if (dialogs_.Message(this, question, MsgKind::Confirmation, mbYes | mbNo) == mbYes) {
        Doc().RememberCurrent();
        LoadNewFile(RichEdit1->SelStart());
    } else {
        Doc().AcceptDiskState();
    }
    askingReload_ = false;
}

void TfmView::FormShow() {
    if (!SettingsApplied) {
        FormInterface();
        SettingsApplied = true;
    }
    Label1->clear();
    Label2->clear();
    RichEdit1->Clear();
    RichEdit1->SetModified(false);
    if (arguments_.isEmpty()) {
        TaskBarName();
    } else {
        Doc().CurrentFile =
            FileFromCommandLine(arguments_, CurrentDirectory(), NameFromEnvironment("PATH"));
        if (!Doc().CurrentFile.isEmpty()) {
            SetDirectories(Doc().CurrentFile);
            Doc().CurrentCode = CodeForOpening(Doc().CurrentFile, Doc().CurrentCode);
        }
        WaitCaption("Минуточку... загрузка текста");
        // The first showing happens before the window is on the screen; what the loading says
        // is shown over the window once it stands there, not in the corner where it is not.
        WhenExposed(this, [this] { LoadFromCommandLine(); });
        return;
    }
    EventsOn = true;
}

void TfmView::LoadFromCommandLine() {
    LoadNow();
    DownButt();
    ShowRichEdit(true);
    EventsOn = true;
}

void TfmView::ApplyAppearance(const Appearance& a) {
    TFontAttributes font = a.font;
    if (!a.fontName) font.Name = RichEdit1->Font().Name; // a missing face name changes nothing
    RichEdit1->SetFont(font);
    RichEdit1->SetColor(a.background);
    Doc().CurrentCode = TRusCode(a.code);
    if (a.windowed) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(a.placement);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    KbdPara = a.kbdPara;
    Doc().PDos = a.pdos;
    DownButt();
}

void TfmView::FormInterface() {
    LoadHist();
    StoredOptions stored;
    try {
        stored = ReadStoredOptions();
    } catch (const ERegistryException&) {
        stored.failed = true;
    }
    if (!stored.keyExists || stored.failed) {
        AllDefault();
    } else {
        ApplyAppearance(stored.appearance);
    }
    // Word wrap and the alignment buttons stay as read, even when the set fell back.
    if (stored.wrap) {
        RichEdit1->SetWordWrap(*stored.wrap);
        sbWrap->setChecked(*stored.wrap);
    }
    if (stored.reachedHintWrap) HintWrap();
    if (stored.alignButtons) ShowAlignButtons(*stored.alignButtons);
    RichEdit1->SetRightIndent(5);
    DefAttributes = RichEdit1->Font();
}

void TfmView::AllDefault() { ApplyAppearance(DefaultAppearance()); }

void TfmView::ApplyDefAttributes() { RichEdit1->SetFont(DefAttributes); }

void TfmView::WaitCaption(const QString& text) {
    setWindowTitle(text);
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmView::FillCaption() {
    const QString& file = Doc().CurrentFile;
    setWindowTitle(file.isEmpty() ? QString("Ввод текста") : "Файл " + DisplayName(file));
    ShowFileFormat();
}

void TfmView::TaskBarName() {
    // The application's title as the taskbar shows it.
    const QString& file = Doc().CurrentFile;
    setWindowIconText(file.isEmpty() ? QString("Quorvane") : DisplayName(file) + " - Quorvane");
}

void TfmView::ShowRichEdit(bool show) {
    if (!show) {
        RichEdit1->SetRedraw(false);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    RichEdit1->SetRedraw(true);
    RichEdit1->setVisible(true);
    RichEdit1->setFocus();
    SetRect();
    StrCount();
    AllStrCount();
    RichEdit1->viewport()->update();
}

void TfmView::DelTmpFile() { Doc().DelTmpFile(); }

void TfmView::SetDirectories(const QString& file) {
    openDirectory_ = saveDirectory_ = DirectoryOf(LongFileName(file));
}

void TfmView::StorePlacement() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    TRegistry reg;
    if (!reg.OpenKey(options::key, true)) return;
    const QRect g = geometry();
    Write(reg, options::Top, g.top());
    Write(reg, options::Left, g.left());
    Write(reg, options::Width, g.width());
    Write(reg, options::Height, g.height());
    reg.CloseKey();
}

void TfmView::closeEvent(QCloseEvent* event) {
    if (FormClose()) event->accept();
    else event->ignore();
}

bool TfmView::FormClose() {
    if (!QuestSave()) return false;
    setAcceptDrops(false);
    CloseDialogs();
    SaveHist();
    try {
        StorePlacement();
    } catch (const ERegistryException& e) {
        // The window closes all the same; what could not be stored is said once.
        Message(e.Message());
    }
    DelTmpFile();
    return true;
}
