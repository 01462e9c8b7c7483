// Saving, the question whether to save, new texts, and what follows every edit.
#include "view/tfmview.h"

#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "document/document_session.h"
#include "platform/file_by_name.h"
#include "platform/file_name.h"
#include "richedit/trichedit.h"
#include "view/events_pause.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace {
// Handles saving and new texts. QuestSave decides, after an edit, whether the caller may go on; it
// saves through QuickSave for a named file or through SaveTxt, which asks for a name and code
// page. Both funnel into SaveInto, which asks about lost characters, writes through the session
// and only on success makes the path and code current. The filters are in code-page order: filter
// n stands for code n − 1.
const QStringList kSaveFilters = {
    "Текстовый файл (MS-DOS) (*.*)",     "Текстовый файл(Windows) (*.*)",
    "Текстовый файл (KOI-8R) (*.*)",     "Текстовый файл (Macintosh) (*.*)",
    "Текстовый файл (ISO 8859-5) (*.*)", "Текст в формате RTF (*.rtf)",
    "Текстовый файл (UTF-8) (*.*)"};
} // namespace

bool TfmView::QuestSave() {
    // An unmodified text asks nothing and lets the caller go on.
    if (!RichEdit1->Modified()) return true;
    switch (dialogs_.Message(this, "Текст был изменен. Сохранить изменения ?",
                             MsgKind::Confirmation, mbYes | mbNo | mbCancel | mbSaveAs)) {
    // The result tells the caller whether it may go on: false after a cancel or a failed save.
    case mbYes: return Doc().CurrentFile.isEmpty() ? SaveTxt() : QuickSave();
    case mbNo: return true;
    case mbSaveAs: return SaveTxt();
    default: return false;
    }
}

// Writes the text into `path` in code page `code`, which is then the current file; says what
// went wrong. Asks first when the code page cannot keep every character.
bool TfmView::SaveInto(const QString& path, int code) {
    SaveChoices choices;
    // A cancelled question writes nothing and leaves the caption alone.
    if (!AskSaveChoices(code, choices)) return false;
    setWindowTitle("Минуточку... сохранение текста");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This repaints the caption and cursor without taking user input while the save runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const SaveResult result = Doc().SaveAs(path, TRusCode(code), choices);
    const SaveOutcome outcome = result.outcome;
    // The cursor is restored before any message, so the message does not show a waiting cursor.
    QApplication::restoreOverrideCursor();
    // Only a successful save makes this path and code page the current ones.
    if (outcome == SaveOutcome::Saved) Doc().Saved(path, TRusCode(code), choices);
    if (outcome == SaveOutcome::CannotOpen) Message("Невозможно открыть файл для записи");
    if (outcome == SaveOutcome::WriteFailed)
        Message(result.recoveryCopy.isEmpty()
                    ? QString("Ошибка при записи файла")
                    : "Ошибка при записи файла. Весь текст сохранен в файле " +
                          DisplayName(result.recoveryCopy));
    return outcome == SaveOutcome::Saved;
}

bool TfmView::QuickSave() {
    // Any answer but Yes to overwriting a file changed elsewhere cancels the save.
    if (Doc().ChangedOnDisk() &&
        dialogs_.Message(this,
                         "Файл " + DisplayName(Doc().CurrentFile) +
                             " изменен другой программой после загрузки. Записать текст поверх "
                             "него ?",
                         MsgKind::Warning, mbYes | mbNo) != mbYes)
        return false;
    const bool saved = SaveInto(Doc().CurrentFile, Doc().CurrentCode);
    // The file caption replaces the waiting caption, whether the save worked or not.
    FillCaption();
    return saved;
}

bool TfmView::SaveTxt() {
    FileDialogRequest request;
    request.title = "Сохранить как";
    request.directory = saveDirectory_;
    request.fileName = Doc().CurrentFile;
    request.filters = kSaveFilters;
    // A valid code n preselects filter n + 1; an invalid code preselects the first filter.
    request.filterIndex = IsValidRusCode(Doc().CurrentCode) ? Doc().CurrentCode + 1 : 1;
    const std::optional<FileChoice> choice = dialogs_.SaveFile(this, request);
    if (!choice) return false;
    QString name = LongFileName(choice->fileName);
    const QString last = LastPartOf(name);
    // The dots are looked for only in the last part of the name, so a dotted folder does not
    // count; "letter" becomes "letter.txt".
    if (last.lastIndexOf(u'.') < 0 || last.endsWith(u'.')) name += ".txt"; // no extension
    if (StatusOf(name).exists) {
        switch (dialogs_.Message(
            this, "Файл " + DisplayName(name) + " - уже существует. Переписать его ?",
            MsgKind::Confirmation, mbYes | mbNo | mbCancel)) {
        case mbYes: break;
        // No writes nothing but returns true, so QuestSave lets its caller go on.
        case mbNo: return true;
        default: return false;
        }
    }
    // The index is clamped to 1..kRusCodeCount before the shift, so an index of 0 still gives code
    // 0.
    const int code = qBound(1, choice->filterIndex, kRusCodeCount) - 1;
    // The code page in use before this save is recorded in PrevCode.
    Doc().PrevCode = Doc().CurrentCode;
    const bool saved = SaveInto(name, code);
    if (saved) {
        // Buttons and remembered folders change only after a successful save.
        DownButt();
        SetDirectories(name);
    }
    FillCaption();
    return saved;
}

void TfmView::NewText() {
    // The history records the text while the session still names it; Forget comes after.
    SaveHist();
    LoadHist();
    Doc().Forget();
    DownButt();
    RichEdit1->setFocus();
    Label1->clear();
    Label2->clear();
    setWindowTitle("Ввод текста");
    {
        // Clearing the text and setting the default attributes happen inside the pause, so they
        // are not reported to the session as edits.
        const EventsPause pause(EventsOn, EventsPause::End::Restore);
        RichEdit1->Clear();
        ApplyDefAttributes();
    }
    // The fresh, empty text never makes QuestSave ask.
    RichEdit1->SetModified(false);
    sbLeft->setChecked(true);
    ShowRichEdit(true);
}

void TfmView::sbSaveClick() {
    // A named text is saved in place, and the history is left as it is.
    if (!Doc().CurrentFile.isEmpty()) {
        QuickSave();
        return;
    }
    // The history is recorded and reloaded afterwards even if the dialog was cancelled.
    SaveTxt();
    SaveHist();
    LoadHist();
}

// Ctrl+S and "Сохранить" as the toolbar button: a text without a name asks for one, as
// "Сохранить как..." does, instead of failing on an empty name.
void TfmView::N19Click() { sbSaveClick(); }

void TfmView::N12Click() {
    SaveTxt();
    SaveHist();
    LoadHist();
}

void TfmView::sbNewClick() {
    if (QuestSave()) NewText();
}

void TfmView::N8Click() {
    // N19 is enabled only when the text has been modified.
    N19->setEnabled(RichEdit1->Modified()); // a text without a name is saved under a new one
    // Printing and the preview come with the printing commands.
}

void TfmView::RichEdit1Change() {
    // Changes made by code during an EventsPause neither reach the session nor update the line
    // count.
    if (!EventsOn) return;
    Doc().Edited();
    AllStrCount();
}
