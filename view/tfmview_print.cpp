// The window's printing commands: print, page setup, the page settings applied before every
// job, printing in black from a copy of the text, and the PDF printer's file.
#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "document/document_session.h"
#include "platform/file_name.h"
#include "platform/file_saver.h"
#include "print/preview_pages.h"
#include "print/printable_text.h"
#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/progress_window.h"
#include "print/qt_page_setup_dialog.h"
#include "print/qt_printer_service.h"
#include "print/rich_preview_form.h"
#include "print/run_preview.h"
#include "print/stored_pages.h"
#include "print/trichprinter.h"
#include "richedit/trichedit.h"
#include "view/tfmview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <stdexcept>

struct TfmView::PrintParts {
    std::unique_ptr<TPrinterService> service;
    std::unique_ptr<TRichPrinter> printer;
    TProgressDisplay progress;
};

namespace {

const QString kNoPrinter = QStringLiteral("Нет установленного принтера");

// The document the printer gets when it is not the control's own: a plain text's copy, or a
// copy with every character black (a plain text's copy is made black itself, not copied again).
// The control's document is never touched.
std::unique_ptr<QTextDocument> PrintedCopy(const TRichEdit& edit, bool black) {
    std::unique_ptr<QTextDocument> copy = edit.PlainCopy();
    if (!black) return copy;
    if (!copy) copy.reset(edit.document()->clone());
    QTextCursor cursor(copy.get());
    cursor.select(QTextCursor::Document);
    QTextCharFormat blackFormat;
    blackFormat.setForeground(Qt::black);
    cursor.mergeCharFormat(blackFormat);
    return copy;
}

// Where the PDF of a text goes unless the user says otherwise: beside its file, or in the home
// folder for a text without one.
QString DefaultPdfName(const QString& currentFile) {
    if (currentFile.isEmpty()) return QDir::home().filePath(QStringLiteral("Текст.pdf"));
    // String work only: the name may hold bytes that are not UTF-8 (platform/file_name.h).
    QString base = LastPartOf(currentFile);
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot >= 0) base.truncate(dot);
    return DirectoryOf(currentFile) + u'/' + base + QStringLiteral(".pdf");
}

// Removes a file when it goes.
class RemovedFile {
public:
    explicit RemovedFile(QString name) : name_(std::move(name)) {}
    ~RemovedFile() {
        if (!name_.isEmpty()) QFile::remove(name_);
    }
    RemovedFile(const RemovedFile&) = delete;
    RemovedFile& operator=(const RemovedFile&) = delete;
    const QString& Name() const { return name_; }

private:
    QString name_;
};

// Runs a job on the current printer. The PDF printer first asks for the file, prints into a
// private file and then puts it in place whole; false when the user cancelled.
bool RunPrintJob(Dialogs& dialogs, QWidget* over, TPrinterService& service,
                 const QString& currentFile, const std::function<void()>& job) {
    if (!service.PrintsToFile()) {
        job();
        return true;
    }
    const QString suggested = DefaultPdfName(currentFile);
    FileDialogRequest request;
    request.title = QStringLiteral("Печать в файл PDF");
    request.directory = DirectoryOf(suggested);
    request.fileName = suggested;
    request.filters = {QStringLiteral("Файлы PDF (*.pdf)")};
    const std::optional<FileChoice> pdf = dialogs.SaveFile(over, request);
    if (!pdf) return false;
    const RemovedFile temp(
        UniqueFileName(TempDirectory(), QStringLiteral("~pdf"), QStringLiteral("pdf")));
    if (temp.Name().isEmpty()) throw ELinePrinter(printer_messages::CannotPrepareFile());
    service.SetOutputFile(temp.Name());
    job();
    QFile written(temp.Name());
    if (!written.open(QIODevice::ReadOnly))
        throw ELinePrinter(printer_messages::CannotPrepareFile());
    const QByteArray bytes = written.readAll();
    const SaveResult saved = SaveFile(
        pdf->fileName,
        [&bytes](QIODevice& out) {
            if (out.write(bytes) != bytes.size()) throw std::runtime_error("short write");
        },
        QString());
    if (!saved.Saved())
        throw ELinePrinter(
            QStringLiteral("Не удается записать файл %1").arg(DisplayName(pdf->fileName)));
    return true;
}

} // namespace

void TfmView::SetPrinterService(std::unique_ptr<TPrinterService> service) {
    if (!print_) print_ = std::make_shared<PrintParts>();
    print_->printer.reset();
    print_->service = std::move(service);
}

TRichPrinter* TfmView::Printer() const { return print_ ? print_->printer.get() : nullptr; }

void TfmView::ConnectPrinting() {
    connect(sbPrint, &QToolButton::clicked, this, &TfmView::sbPrintClick);
    connect(N13, &QAction::triggered, this, &TfmView::N13Click);
    connect(N5, &QAction::triggered, this, &TfmView::mPageClick);
    connect(sbPreview, &QToolButton::clicked, this, &TfmView::mPreviewClick);
    connect(mPreview, &QAction::triggered, this, &TfmView::mPreviewClick);
    N5->setEnabled(true);
    // The settings dialog's "Отступы" opens the same page setup; without a printer the dialog
    // says so itself.
    PageSetupCommand = [this] {
        if (!PrinterOk()) return false;
        mPageClick();
        return true;
    };
    connect(RichEdit1, &QTextEdit::textChanged, this, &TfmView::UpdatePrintCommands);
    connect(N8, &QMenu::aboutToShow, this, &TfmView::UpdatePrintCommands);
    UpdatePrintCommands();
}

void TfmView::UpdatePrintCommands() {
    const bool hasText = RichEdit1->GetTextLen() > 0;
    sbPrint->setEnabled(hasText);
    N13->setEnabled(hasText);
    sbPreview->setEnabled(hasText);
    mPreview->setEnabled(hasText);
}

bool TfmView::PrinterOk() {
    if (!print_) print_ = std::make_shared<PrintParts>();
    if (print_->printer) return true;
    if (!print_->service) print_->service = std::make_unique<QtPrinterService>();
    if (print_->service->Printers().isEmpty()) return false;
    print_->printer = std::make_unique<TRichPrinter>(*print_->service);
    print_->printer->SetStatusDisplay(&print_->progress);
    return true;
}

void TfmView::BeforePrint() { BlackWhite = ApplyStoredPages(ReadStoredPages(), *print_->printer); }

void TfmView::N13Click() { sbPrintClick(); }

void TfmView::sbPrintClick() {
    try {
        if (!PrinterOk()) {
            dialogs_.Message(this, kNoPrinter, MsgKind::Error, mbOK);
            return;
        }
        if (RichEdit1->GetTextLen() == 0) return;
        TRichPrinter& printer = *print_->printer;
        printer.SetTitle(Doc().CurrentFile);
        BeforePrint();
        printer.RequireRoomForText();
        const std::unique_ptr<QTextDocument> copy = PrintedCopy(*RichEdit1, BlackWhite);
        TDocumentText text(copy ? *copy : *RichEdit1->document());
        RunPrintJob(dialogs_, this, *print_->service, Doc().CurrentFile,
                    [&] { printer.Print(text, 1); });
    } catch (const EPrinter& e) {
        dialogs_.Message(this, e.Message(), MsgKind::Error, mbOK);
    }
}

void TfmView::mPreviewClick() {
    try {
        if (!PrinterOk()) {
            dialogs_.Message(this, kNoPrinter, MsgKind::Error, mbOK);
            return;
        }
        TRichPrinter& printer = *print_->printer;
        printer.SetTitle(Doc().CurrentFile);
        BeforePrint();
        printer.RequireRoomForText();
        const std::unique_ptr<QTextDocument> copy = PrintedCopy(*RichEdit1, BlackWhite);
        TDocumentText text(copy ? *copy : *RichEdit1->document());
        TPreviewHooks hooks;
        hooks.show = PreviewShown;
        hooks.tell = [this](const QString& message) {
            dialogs_.Message(this, message, MsgKind::Error, mbOK);
        };
        hooks.printPages = [this](const TPreviewPageFiles& pages, QSize size, int from, int to) {
            try {
                RunPrintJob(dialogs_, this, *print_->service, Doc().CurrentFile,
                            [&] { PrintPageFiles(*print_->service, pages, size, from, to); });
            } catch (const EPrinter& e) {
                dialogs_.Message(this, e.Message(), MsgKind::Error, mbOK);
            }
        };
        PreviewText(printer, text, this, hooks);
    } catch (const EPrinter& e) {
        dialogs_.Message(this, e.Message(), MsgKind::Error, mbOK);
    }
}

void TfmView::mPageClick() {
    if (!PrinterOk()) {
        dialogs_.Message(this, kNoPrinter, MsgKind::Error, mbOK);
        return;
    }
    try {
        QtPageSetupDialog dialog(this);
        print_->printer->PageSetup(dialog);
    } catch (const EPrinter& e) {
        dialogs_.Message(this, e.Message(), MsgKind::Error, mbOK);
    }
}
