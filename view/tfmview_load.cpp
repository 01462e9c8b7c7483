// Loading a file and switching the code page of the text on screen.
#include "view/tfmview.h"

#include "codepage/sysbib.h"
#include "richedit/stream_error.h"
#include "richedit/trichedit.h"
#include "view/file_saver.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace {
const QStringList kOpenFilters = {"Все файлы (*.*)", "Текстовый файл (*.txt)",
                                  "Текст в формате RTF (*.rtf)"};
constexpr int kRtfOpenFilter = 3;
} // namespace

void TfmView::Message(const QString& text, MsgKind kind) {
    dialogs_.Message(this, text, kind, mbOK);
}

void TfmView::sbOpenClick() {
    if (!QuestSave()) return;
    FileDialogRequest request;
    request.title = "Открыть";
    request.directory = openDirectory_;
    request.filters = kOpenFilters;
    request.filterIndex = openFilterIndex_;
    const std::optional<FileChoice> choice = dialogs_.OpenFile(this, request);
    if (!choice) return;
    openFilterIndex_ = choice->filterIndex;
    SaveHist();
    LoadHist();
    PrevFile = CurrentFile;
    PrevCode = CurrentCode;
    CurrentFile = LongFileName(choice->fileName);
    if (choice->filterIndex == kRtfOpenFilter) CurrentCode = rcRtf;
    LoadNewFile(0);
}

void TfmView::LoadNewFile(int caret) {
    ShowRichEdit(false);
    PendingCaret = caret;
    SetDirectories(CurrentFile);
    WaitCaption("Минуточку... загрузка текста");
    LoadNow();
    RichEdit1->PlainText = true;
    DownButt();
    if (CurrentCode != rcRtf) ApplyDefAttributes();
    ShowRichEdit(true);
}

void TfmView::LoadNow() {
    EventsOn = false;
    RichEdit1->PlainText = CurrentCode != rcRtf;
    const QString loading = CurrentFile;
    bool failed = false;
    if (!CurrentFile.isEmpty() && QFileInfo(CurrentFile).isFile()) {
        QFile file(CurrentFile);
        if (!file.open(QIODevice::ReadOnly)) {
            failed = true;
        } else {
            try {
                RichEdit1->LoadFromStream(file);
                RichEdit1->SetSelStart(PendingCaret);
            } catch (const EStreamError&) {
                failed = true;
            }
            sbBack->setEnabled(false);
            sbCut->setEnabled(false);
            sbCopy->setEnabled(false);
        }
    } else {
        Message("Не найден файл: " + CurrentFile);
        CurrentFile = PrevFile;
        CurrentCode = PrevCode;
        DownButt();
    }
    if (!failed) {
        FillCaption();
        RichEdit1->SetModified(false);
        DelTmpFile();
    } else {
        NewText();
        Message("Проблемы с загрузкой файла " + loading);
    }
    EventsOn = true;
    sbLeft->setChecked(true);
    RichEdit1Change();
    TaskBarName();
}

void TfmView::Encoding(int code) {
    if (code == CurrentCode) return;
    if (CurrentFile.isEmpty()) {
        TempEncoding(code);
    } else if (QuestSave()) {
        ShowRichEdit(false);
        CurrentCode = TRusCode(code);
        PendingCaret = RichEdit1->SelStart();
        WaitCaption("Минуточку... перекодирование текста");
        if (code == rcRtf) RichEdit1->PlainText = false;
        LoadNow();
        RichEdit1->PlainText = true;
    }
    DownButt();
    if (CurrentCode != rcRtf) ApplyDefAttributes();
    ShowRichEdit(true);
}

void TfmView::TempEncoding(int code) {
    QString temp = TempName;
    if (temp.isEmpty()) temp = UniqueFileName(TempDirectory(), "~tv", "tmp");
    WaitCaption("Минуточку... перекодирование текста");
    ShowRichEdit(false);
    EventsOn = false;

    bool written = !temp.isEmpty();
    if (written && (TempName.isEmpty() || TempStale)) {
        RichEdit1->PlainText = CurrentCode != rcRtf;
        written = SaveFileAtomically(temp, [this](QIODevice& out) {
                      RichEdit1->SaveToStream(out);
                  }) == SaveOutcome::Saved;
    }
    if (!written) {
        if (TempName.isEmpty() && !temp.isEmpty()) QFile::remove(temp); // the name claimed
        Message("Ошибка при записи файла");
    } else {
        CurrentCode = TRusCode(code);
        PendingCaret = RichEdit1->SelStart();
        RichEdit1->PlainText = code != rcRtf;
        const bool modified = RichEdit1->Modified();
        QFile file(temp);
        bool loaded = file.open(QIODevice::ReadOnly);
        if (loaded) {
            try {
                RichEdit1->LoadFromStream(file);
            } catch (const EStreamError&) {
                loaded = false;
            }
        }
        if (loaded) {
            RichEdit1->SetSelStart(PendingCaret);
            TempName = temp;
            TempStale = false;
            RichEdit1->SetModified(modified);
        } else {
            NewText();
            Message("Проблемы с загрузкой файла " + CurrentFile);
        }
    }
    RichEdit1->PlainText = true;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    EventsOn = true;
    FillCaption();
}
