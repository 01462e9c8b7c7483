// The window's printing commands: when they are offered, no printer at all, printing in black
// from a copy of the text, and the PDF printer's file.
#include "open_window.h"
#include "print/fake_printer.h"
#include "print/recording_device.h"

#include "print/rich_preview_form.h"
#include "print/trichprinter.h"
#include "richedit/trichedit.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <set>

namespace {

// Fixture: the window owns the fake printer service, and service keeps a raw pointer for the test
// to script and inspect it.
class PrintCommandsTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        auto fake = std::make_unique<FakePrinterService>();
        service = fake.get();
        window->SetPrinterService(std::move(fake));
        // The page settings key is deleted before and after each test, so a stored black-and-white
        // flag or page numbers cannot carry into the next test.
        TRegistry().DeleteKey(pages::key);
    }
    void TearDown() override {
        TRegistry().DeleteKey(pages::key);
        OpenWindowTest::TearDown();
    }
    // Writes only the black-and-white flag; the key is created if it is missing.
    static void StorePages(int blackWhite) {
        TRegistry reg;
        reg.OpenKey(pages::key, true);
        reg.WriteInteger(pages::BlackWhite.name, blackWhite);
        reg.CloseKey();
    }
    // The colours the printed texts were drawn in.
    std::set<QRgb> PrintedColours() const {
        std::set<QRgb> colours;
        for (const auto& page : service->pages) {
            // Each printed page is replayed into drawn texts. Blank runs are skipped, because
            // their colour would count even though nothing visible is drawn.
            const auto drawn = Replay(*page, 600);
            for (const DrawnText& text : drawn->texts)
                if (!text.text.trimmed().isEmpty()) colours.insert(text.color.rgb());
        }
        return colours;
    }
    FakePrinterService* service = nullptr;
};

TEST_F(PrintCommandsTest, PrintIsOfferedExactlyForANonEmptyTextAndPageSetupAlways) {
    EXPECT_FALSE(window->sbPrint->isEnabled());
    EXPECT_FALSE(window->N13->isEnabled());
    // Page setup (N5) stays enabled on an empty text, while both print commands follow whether the
    // text is empty.
    EXPECT_TRUE(window->N5->isEnabled());
    SetText("Строка");
    EXPECT_TRUE(window->sbPrint->isEnabled());
    EXPECT_TRUE(window->N13->isEnabled());
    EXPECT_EQ(window->N13->shortcut(), QKeySequence("Ctrl+P"));
    SetText("");
    EXPECT_FALSE(window->sbPrint->isEnabled());
    EXPECT_FALSE(window->N13->isEnabled());
}

TEST_F(PrintCommandsTest, WithoutAPrinterPrintAndPageSetupSaySoAndMakeNothing) {
    service->noPrinter = true;
    SetText("Строка");
    window->sbPrintClick();
    window->N13Click();
    window->mPageClick();
    // Each of the three commands reports the missing printer once as an error. No printer object
    // is made and no page is printed.
    EXPECT_EQ(dialogs.Texts(), QStringList(3, "Нет установленного принтера"));
    for (const auto& s : dialogs.shown) EXPECT_EQ(s.kind, MsgKind::Error);
    EXPECT_EQ(window->Printer(), nullptr);
    EXPECT_TRUE(service->pages.empty());
}

TEST_F(PrintCommandsTest, PrintingInBlackLeavesAColouredTextAsItWas) {
    // Characters 0–6 are set to 0x0000FF and 16–20 to 0xFF0000. The selection is then left at 3
    // with length 4, so the test can see that printing restores it.
    SetText("Красный текст и синий текст");
    edit->SetSelStart(0);
    edit->SetSelLength(7);
    edit->SetSelColor(0x0000FF);
    edit->SetSelStart(16);
    edit->SetSelLength(5);
    edit->SetSelColor(0xFF0000);
    edit->SetSelStart(3);
    edit->SetSelLength(4);
    edit->SetModified(true);
    // The HTML and the undo state are captured so that printing in black can be shown to leave the
    // document itself untouched.
    const QString before = edit->document()->toHtml();
    const bool couldUndo = edit->CanUndo();

    StorePages(0);
    window->sbPrintClick();
    EXPECT_GT(PrintedColours().size(), 1u); // in colour when not asked for black

    StorePages(1);
    window->sbPrintClick();
    EXPECT_TRUE(window->BlackWhite);
    EXPECT_EQ(PrintedColours(), (std::set<QRgb>{QColor(Qt::black).rgb()}));
    EXPECT_EQ(edit->document()->toHtml(), before);
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(edit->CanUndo(), couldUndo);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintCommandsTest, AFailingJobIsToldAndTheTextStaysAsItWas) {
    StorePages(1);
    SetText("Строка текст");
    // Only the EndDoc step fails; the job must report it, and afterwards the printer must no
    // longer be printing.
    service->failures[FakePrinterService::Step::EndDoc] = FakePrinterService::Failure::Printer;
    window->sbPrintClick();
    EXPECT_EQ(dialogs.Texts(), QStringList{"Не удается закончить печать"});
    EXPECT_EQ(edit->Text(), "Строка текст");
    EXPECT_FALSE(edit->Modified());
    EXPECT_FALSE(window->Printer()->Printing());
}

TEST_F(PrintCommandsTest, PreviewNumbersFromBeginNWhilePrintNumbersFromOne) {
    {
        TRegistry reg;
        reg.OpenKey(pages::key, true);
        // BeginN 5 and FirstPageN 0 are stored. The assertions below expect the footer "1" on the
        // single preview page, and FirstPageNumber taken as 5.
        reg.WriteInteger(pages::BeginN.name, 5);
        reg.WriteInteger(pages::FirstPageN.name, 0);
        reg.CloseKey();
    }
    SetText("Строка");
    EXPECT_TRUE(window->sbPreview->isEnabled());
    EXPECT_TRUE(window->mPreview->isEnabled());
    QString caption, footer;
    int lastPage = -1;
    window->PreviewShown = [&](TRichPreviewForm& form) {
        caption = form.windowTitle();
        lastPage = form.LastPageIndex();
        footer = form.ePage->text();
    };
    window->mPreviewClick();
    EXPECT_EQ(caption, "Предварительный просмотр ");
    EXPECT_EQ(lastPage, 0);
    EXPECT_EQ(footer, "1");
    EXPECT_EQ(window->Printer()->FirstPageNumber, 5u);
    // The print of the same text numbers from 1 and leaves page 1 without a number.
    window->sbPrintClick();
    ASSERT_EQ(service->pages.size(), 1u);
    EXPECT_EQ(Replay(*service->pages[0], 600)->AllText().simplified(), "Строка");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintCommandsTest, WithoutAPrinterThePreviewSaysSo) {
    service->noPrinter = true;
    SetText("Строка");
    bool shown = false;
    window->PreviewShown = [&](TRichPreviewForm&) { shown = true; };
    // With no printer, the preview form never reaches PreviewShown; only the error is shown.
    window->mPreviewClick();
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Нет установленного принтера"});
}

// The built-in PDF printer, for real: the file is asked for and written whole.
class PdfCommandTest : public OpenWindowTest {};

TEST_F(PdfCommandTest, AsksForTheFileBesideTheTextAndWritesThePdf) {
    // The text of the PDF is checked with pdftotext, so the test is skipped where that tool is
    // missing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString target = home.filePath("Отчет.pdf");
    dialogs.files.push_back(FileChoice{target, 1});
    SetText("Первая строка отчета");
    window->sbPrintClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Печать в файл PDF");
    // The suggested name is "Текст.pdf" in the home folder, while the scripted answer points at
    // "Отчет.pdf".
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QDir::home().filePath("Текст.pdf"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(";").toStdString();
    QProcess text;
    text.start("pdftotext", {target, "-"});
    // Waits up to sixty seconds for pdftotext to finish.
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Первая строка отчета"));

    // Cancelling the file question prints nothing and leaves the old file.
    const QByteArray old = [&] {
        QFile f(target);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // No file answer is scripted any more, so the fake returns no choice, as if cancelled. The
    // file must keep its earlier bytes.
    window->sbPrintClick();
    QFile again(target);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), old);
}

} // namespace
