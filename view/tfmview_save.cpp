// Saving, the question whether to save, new texts, and what follows every edit.
#include "view/tfmview.h"

#include "codepage/sysbib.h"
#include "richedit/trichedit.h"
#include "view/file_saver.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace {
const QStringList kSaveFilters = {
    "Текстовый файл (MS-DOS) (*.*)",     "Текстовый файл(Windows) (*.*)",
    "Текстовый файл (KOI-8R) (*.*)",     "Текстовый файл (Macintosh) (*.*)",
    "Текстовый файл (ISO 8859-5) (*.*)", "Текст в формате RTF (*.rtf)"};
} // namespace

bool TfmView::QuestSave() {
    if (!RichEdit1->Modified()) return true;
    switch (dialogs_.Message(this, "Текст был изменен. Сохранить изменения ?",
                             MsgKind::Confirmation, mbYes | mbNo | mbCancel | mbSaveAs)) {
    case mbYes: return CurrentFile.isEmpty() ? SaveTxt() : QuickSave();
    case mbNo: return true;
    case mbSaveAs: return SaveTxt();
    default: return false;
    }
}

// Writes the text into `path` in code page `code`; says what went wrong.
bool TfmView::SaveInto(const QString& path, int code) {
    setWindowTitle("Минуточку... сохранение текста");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const TRusCode saved = CurrentCode;
    CurrentCode = TRusCode(code);
    RichEdit1->PlainText = CurrentCode != rcRtf;
    const SaveOutcome outcome =
        SaveFileAtomically(path, [this](QIODevice& out) { RichEdit1->SaveToStream(out); });
    RichEdit1->PlainText = true;
    CurrentCode = saved;
    QApplication::restoreOverrideCursor();
    if (outcome == SaveOutcome::CannotOpen) Message("Невозможно открыть файл для записи");
    if (outcome == SaveOutcome::WriteFailed) Message("Ошибка при записи файла");
    return outcome == SaveOutcome::Saved;
}

bool TfmView::QuickSave() {
    const bool saved = SaveInto(CurrentFile, CurrentCode);
    if (saved) {
        RichEdit1->SetModified(false);
        sbSave->setEnabled(false);
        DelTmpFile();
    }
    FillCaption();
    return saved;
}

bool TfmView::SaveTxt() {
    FileDialogRequest request;
    request.title = "Сохранить как";
    request.directory = saveDirectory_;
    request.fileName = CurrentFile;
    request.filters = kSaveFilters;
    request.filterIndex = IsValidRusCode(CurrentCode) ? CurrentCode + 1 : 1;
    const std::optional<FileChoice> choice = dialogs_.SaveFile(this, request);
    if (!choice) return false;
    QString name = LongFileName(choice->fileName);
    if (QFileInfo(name).suffix().isEmpty()) name += ".txt";
    if (QFileInfo::exists(name)) {
        switch (dialogs_.Message(this, "Файл " + name + " - уже существует. Переписать его ?",
                                 MsgKind::Confirmation, mbYes | mbNo | mbCancel)) {
        case mbYes: break;
        case mbNo: return true;
        default: return false;
        }
    }
    const int code = qBound(1, choice->filterIndex, 6) - 1;
    PrevCode = CurrentCode;
    const bool saved = SaveInto(name, code);
    if (saved) {
        CurrentCode = TRusCode(code);
        RichEdit1->SetModified(false);
        sbSave->setEnabled(false);
        CurrentFile = name;
        DelTmpFile();
        DownButt();
        SetDirectories(name);
    }
    FillCaption();
    return saved;
}

void TfmView::NewText() {
    SaveHist();
    LoadHist();
    CurrentFile.clear();
    DelTmpFile();
    DownButt();
    PendingCaret = 0;
    RichEdit1->setFocus();
    Label1->clear();
    Label2->clear();
    setWindowTitle("Ввод текста");
    const bool events = EventsOn;
    EventsOn = false;
    RichEdit1->Clear();
    ApplyDefAttributes();
    EventsOn = events;
    for (QToolButton* b : {sbBack, sbCut, sbCopy, sbSave}) b->setEnabled(false);
    RichEdit1->PlainText = true;
    RichEdit1->SetModified(false);
    sbLeft->setChecked(true);
    ShowRichEdit(true);
}

void TfmView::sbSaveClick() {
    if (!CurrentFile.isEmpty()) {
        QuickSave();
        return;
    }
    SaveTxt();
    SaveHist();
    LoadHist();
}

void TfmView::N12Click() {
    SaveTxt();
    SaveHist();
    LoadHist();
}

void TfmView::sbNewClick() {
    if (QuestSave()) NewText();
}

void TfmView::N8Click() {
    N19->setEnabled(!CurrentFile.isEmpty() && RichEdit1->Modified());
    // Printing and the preview come with the printing commands.
}

void TfmView::RichEdit1Change() {
    if (!EventsOn) return;
    sbSave->setEnabled(RichEdit1->Modified());
    sbBack->setEnabled(RichEdit1->CanUndo());
    if (CurrentFile.isEmpty()) TempStale = true;
    AllStrCount();
}
