// Loading a file and switching the code page of the text on screen: the questions, captions
// and messages around what the document session does.
#include "view/tfmview.h"

#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "view/events_pause.h"

#include <QApplication>
#include <QToolButton>

namespace {
// Opens files and changes the code page of the text on screen. sbOpenClick settles unsaved
// changes, asks for a file, records the outgoing file in the history, picks a code page and hands
// file and code to the session. LoadNewFile and Encoding then hide the editor, leave the caret to
// return to in Doc().PendingCaret, and call LoadNow, which runs Doc().Load() inside an EventsPause
// on EventsOn and turns each outcome into a caption or a message. An unnamed text has no file to
// reread, so TempEncoding re-encodes it through Doc().ReencodeUnnamed instead.
const QStringList kOpenFilters = {"Все файлы (*.*)", "Текстовый файл (*.txt)",
                                  "Текст в формате RTF (*.rtf)", "Текстовый файл (UTF-8) (*.*)"};
// The dialog counts filters from 1, so the third entry (RTF) is 3 and the fourth (UTF-8) is 4.
constexpr int kRtfOpenFilter = 3;
constexpr int kUtf8OpenFilter = 4;
} // namespace

// Every message from these commands has only an OK button.
void TfmView::Message(const QString& text, MsgKind kind) {
    dialogs_.Message(this, text, kind, mbOK);
}

FileDialogRequest TfmView::OpenRequest() const {
    FileDialogRequest request;
    request.title = "Открыть";
    request.directory = openDirectory_;
    request.filters = kOpenFilters;
    request.filterIndex = openFilterIndex_;
    return request;
}

void TfmView::sbOpenClick() {
    if (!QuestSave()) return;
    // An empty choice means the dialog was cancelled: nothing has changed yet.
    const std::optional<FileChoice> choice = dialogs_.OpenFile(this, OpenRequest());
    if (!choice) return;
    openFilterIndex_ = choice->filterIndex;
    // The history gets the outgoing file, code page and caret before Open replaces them, and
    // LoadHist then rebuilds the menu from it.
    SaveHist();
    LoadHist();
    const QString file = LongFileName(choice->fileName);
    // Filter 3 forces RTF and filter 4 forces UTF-8; any other filter, such as 2 for "*.txt", lets
    // CodeForOpening choose from the file and the current code page.
    Doc().Open(file, choice->filterIndex == kRtfOpenFilter ? rcRtf
                     : choice->filterIndex == kUtf8OpenFilter
                         ? rcUtf8
                         : CodeForOpening(file, Doc().CurrentCode));
    // A newly opened file starts at its beginning; FileClick passes the caret stored in the
    // history instead.
    LoadNewFile(0);
}

void TfmView::LoadNewFile(int caret) {
    ShowRichEdit(false);
    // Encoding and sbWrapClick also leave the caret here before LoadNow, each with the position
    // the reloaded text should return to.
    Doc().PendingCaret = caret;
    SetDirectories(Doc().CurrentFile);
    WaitCaption("Минуточку... загрузка текста");
    LoadNow();
    DownButt();
    // Only a plain text gets the default attributes; an RTF text keeps those it was loaded with.
    if (!Doc().IsRtf()) ApplyDefAttributes();
    ShowRichEdit(true);
}

void TfmView::LoadNow() {
    // The name is copied first: on failure NewText calls Doc().Forget(), after which CurrentFile
    // no longer names the file the message is about.
    const QString loading = Doc().CurrentFile;
    {
        // RichEdit1Change returns at once while EventsOn is off, and that is the flag this pause
        // is given.
        const EventsPause pause(EventsOn);
        switch (Doc().Load()) {
        case TDocumentSession::LoadOutcome::Loaded: FillCaption(); break;
        case TDocumentSession::LoadOutcome::NotFound:
            Message("Не найден файл: " + DisplayName(loading));
            DownButt();
            FillCaption();
            break;
        case TDocumentSession::LoadOutcome::TooLarge:
            Message(Doc().RefusalReason());
            DownButt();
            FillCaption();
            break;
        case TDocumentSession::LoadOutcome::Failed:
            // A failed load leaves an empty, unnamed text rather than a partly loaded one.
            NewText();
            Message("Проблемы с загрузкой файла " + DisplayName(loading));
            break;
        }
    }
    // These run once after every outcome and outside the pause, so the line count follows whatever
    // text is now on screen.
    sbLeft->setChecked(true);
    RichEdit1Change();
    TaskBarName();
}

void TfmView::Encoding(int code) {
    // The same code page does nothing, not even the button refresh at the end.
    if (code == Doc().CurrentCode) return;
    // An unnamed text is re-encoded in place; a named file is reread in the new code page only
    // once QuestSave has dealt with unsaved changes.
    if (Doc().CurrentFile.isEmpty()) {
        TempEncoding(code);
    } else if (QuestSave()) {
        ShowRichEdit(false);
        Doc().CurrentCode = TRusCode(code);
        Doc().PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... перекодирование текста");
        LoadNow();
    }
    // This also runs when QuestSave refused, with the code page unchanged.
    DownButt();
    if (!Doc().IsRtf()) ApplyDefAttributes();
    ShowRichEdit(true);
}

void TfmView::TempEncoding(int code) {
    WaitCaption("Минуточку... перекодирование текста");
    ShowRichEdit(false);
    {
        const EventsPause pause(EventsOn);
        switch (Doc().ReencodeUnnamed(TRusCode(code))) {
        case TDocumentSession::ReencodeOutcome::Done: break;
        case TDocumentSession::ReencodeOutcome::CopyNotWritten:
            Message("Ошибка при записи файла");
            break;
        case TDocumentSession::ReencodeOutcome::CopyNotRead:
            NewText();
            Message("Проблемы с загрузкой файла " + DisplayName(Doc().CurrentFile));
            break;
        }
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // The file caption replaces the waiting caption whatever the outcome was.
    FillCaption();
}
