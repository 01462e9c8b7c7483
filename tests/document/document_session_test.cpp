// The document session on a bare document: no window, only what lands on disk and in the text.
#include "support/private_home.h"

#include "core/stream_error.h"
#include "document/document_session.h"
#include "document/load_budget.h"
#include "richedit/text_stream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The stream side of a text, over a plain document.
class DocumentText : public TStreamText {
public:
    QTextDocument document;
    int caret = 0;

    void LoadText(QIODevice& stream, bool plainText, TConversion& conversion) override {
        text_stream::Load(document, stream, plainText, conversion);
    }
    void SaveText(QIODevice& stream, bool plainText, TConversion& conversion) const override {
        text_stream::Save(document, stream, plainText, conversion);
    }
    bool IsModified() const override { return document.isModified(); }
    void MarkModified(bool modified) override { document.setModified(modified); }
    int Caret() const override { return caret; }
    void PlaceCaret(int position) override { caret = position; }
    void ClearText() override { document.clear(); }
};

const QByteArray kPrivetDos("\x8F\xE0\xA8\xA2\xA5\xE2", 6); // Привет in 866
const QByteArray kPrivetKoi("\xF0\xD2\xC9\xD7\xC5\xD4", 6); // Привет in KOI-8R
const QString kPrivet = QString::fromUtf16(u"Привет");

class DocumentSessionTest : public ::testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes) {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return home.filePath(name);
    }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    PrivateHome home;
    DocumentText text;
    TDocumentSession session{text};
};

TEST_F(DocumentSessionTest, LoadsInTheCurrentCodePageAndPlacesTheCaret) {
    session.Open(Put("a.txt", kPrivetKoi), rcKoi);
    session.PendingCaret = 3;
    EXPECT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    EXPECT_EQ(text.document.toPlainText(), kPrivet);
    EXPECT_EQ(text.caret, 3);
    EXPECT_FALSE(text.IsModified());
}

TEST_F(DocumentSessionTest, AMissingFileBringsBackThePreviousOne) {
    const QString first = Put("first.txt", kPrivetDos);
    session.Open(first, rcDos);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    for (const QString& missing : {home.filePath("gone.txt"), home.filePath("config"), QString()}) {
        session.Open(missing, rcKoi);
        EXPECT_EQ(session.Load(), TDocumentSession::LoadOutcome::NotFound) << missing.toStdString();
        EXPECT_EQ(session.CurrentFile, first);
        EXPECT_EQ(session.CurrentCode, rcDos);
        EXPECT_EQ(text.document.toPlainText(), kPrivet) << "the text shown stays";
    }
}

// Saving names its code page: the session's own code page and file stay until told.
TEST_F(DocumentSessionTest, SaveAsWritesTheGivenCodePageOnly) {
    session.Open(Put("a.txt", kPrivetDos), rcDos);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    const QString copy = home.filePath("copy.txt");
    EXPECT_EQ(session.SaveAs(copy, rcKoi).outcome, SaveOutcome::Saved);
    EXPECT_EQ(Bytes(copy), kPrivetKoi);
    EXPECT_EQ(session.CurrentCode, rcDos);
    EXPECT_EQ(session.CurrentFile, home.filePath("a.txt"));

    // A code page with no converter writes nothing over the old file.
    EXPECT_EQ(session.SaveAs(copy, TRusCode(9)).outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(Bytes(copy), kPrivetKoi);
}

// A text without a file changes code page through its private copy, written in the old code
// page and read in the new one; the copy is reused while the text is unchanged and goes when
// the text gets a file, is forgotten, or the session ends.
TEST_F(DocumentSessionTest, AnUnnamedTextIsReencodedThroughItsPrivateCopy) {
    QTextCursor(&text.document).insertText(kPrivet);
    text.caret = 2;
    session.CurrentCode = rcWin;
    ASSERT_TRUE(text.IsModified());

    EXPECT_EQ(session.ReencodeUnnamed(rcKoi), TDocumentSession::ReencodeOutcome::Done);
    const QString temp = session.TempName;
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(temp.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    EXPECT_EQ(Bytes(temp), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    EXPECT_EQ(session.CurrentCode, rcKoi);
    EXPECT_TRUE(text.IsModified()) << "the edit is not lost by a re-encoding";
    EXPECT_EQ(text.caret, 2);

    // Unchanged since: the same copy, not written again.
    EXPECT_EQ(session.ReencodeUnnamed(rcWin), TDocumentSession::ReencodeOutcome::Done);
    EXPECT_EQ(session.TempName, temp);
    EXPECT_EQ(text.document.toPlainText(), kPrivet);

    session.Forget();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(session.TempName.isEmpty());
}

TEST_F(DocumentSessionTest, TheCopyGoesWhenTheTextIsSavedOrTheSessionEnds) {
    QString temp;
    {
        DocumentText other;
        TDocumentSession unnamed(other);
        QTextCursor(&other.document).insertText("x");
        ASSERT_EQ(unnamed.ReencodeUnnamed(rcKoi), TDocumentSession::ReencodeOutcome::Done);
        temp = unnamed.TempName;
        ASSERT_TRUE(QFile::exists(temp));
        unnamed.Saved(home.filePath("named.txt"), rcKoi);
        EXPECT_FALSE(QFile::exists(temp));
        EXPECT_EQ(unnamed.CurrentFile, home.filePath("named.txt"));
        EXPECT_FALSE(other.IsModified());

        unnamed.Forget();
        ASSERT_EQ(unnamed.ReencodeUnnamed(rcDos), TDocumentSession::ReencodeOutcome::Done);
        temp = unnamed.TempName;
        ASSERT_TRUE(QFile::exists(temp));
    }
    EXPECT_FALSE(QFile::exists(temp));
}

} // namespace

namespace {

TEST(LoadBudget, RefusesWhatTheWindowCannotHold) {
    struct Case {
        qint64 fileBytes;
        qint64 available;
        bool refused;
    } const cases[] = {
        {0, 0, false},
        {1 << 20, 100LL << 20, false},           // 1 MB, 100 MB free
        {10LL << 20, 100LL << 20, true},         // needs about 110 MB
        {10LL << 20, -1, false},                 // nobody knows: try
        {kLongestText + 1, -1, true},            // over the control's length
        {2200LL * 1000 * 1000, 1LL << 40, true}, // 2.2 GB, whatever the memory
    };
    for (const Case& c : cases) {
        const auto refusal = RefuseToLoad("/x/big.txt", c.fileBytes, c.available);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.fileBytes << " " << c.available;
        if (refusal) {
            EXPECT_TRUE(refusal->contains("/x/big.txt")) << refusal->toStdString();
        }
    }
}

// A 2.2 GB file (sparse: it takes no room) is refused before a byte is read; the text on
// screen and the current file stay.
TEST_F(DocumentSessionTest, AHugeFileIsRefusedBeforeItIsRead) {
    const QString first = Put("first.txt", kPrivetDos);
    session.Open(first, rcDos);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    QFile huge(home.filePath("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(2200LL * 1000 * 1000));
    huge.close();
    session.Open(huge.fileName(), rcKoi);
    EXPECT_EQ(session.Load(), TDocumentSession::LoadOutcome::TooLarge);
    EXPECT_TRUE(session.RefusalReason().contains("слишком велик"))
        << session.RefusalReason().toStdString();
    EXPECT_EQ(session.CurrentFile, first);
    EXPECT_EQ(session.CurrentCode, rcDos);
    EXPECT_EQ(text.document.toPlainText(), kPrivet);

    // A file the free memory cannot hold is refused the same way.
    session.MemoryProbe = [] { return qint64(10); };
    session.Open(Put("small.txt", kPrivetKoi), rcKoi);
    EXPECT_EQ(session.Load(), TDocumentSession::LoadOutcome::TooLarge);
    EXPECT_TRUE(session.RefusalReason().contains("памяти"));
}

TEST_F(DocumentSessionTest, AChangeByAnotherProgramIsNoticed) {
    const QString file = Put("a.txt", kPrivetDos);
    session.Open(file, rcDos);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    EXPECT_FALSE(session.ChangedOnDisk());
    Put("a.txt", kPrivetDos + "more");
    EXPECT_TRUE(session.ChangedOnDisk());
    session.AcceptDiskState();
    EXPECT_FALSE(session.ChangedOnDisk());

    Put("a.txt", "x");
    ASSERT_TRUE(session.ChangedOnDisk());
    EXPECT_EQ(session.SaveAs(file, rcDos).outcome, SaveOutcome::Saved);
    session.Saved(file, rcDos);
    EXPECT_FALSE(session.ChangedOnDisk()) << "our own save is no change by another program";

    QFile::remove(file);
    EXPECT_FALSE(session.ChangedOnDisk()) << "a file that is gone is made again by saving";
}

} // namespace

namespace {

// UTF-8 files loaded and saved back: byte for byte without a mark, without the mark when it
// had one.
TEST_F(DocumentSessionTest, Utf8FilesSavedBack) {
    const QByteArray body = QString::fromUtf8("Ёлка «в лесу» — №5…\r\n中文 😀\r\nконец").toUtf8();
    const struct {
        const char* name;
        QByteArray file;
        QByteArray saved;
    } cases[] = {
        {"plain.txt", body, body},
        {"marked.txt", "\xEF\xBB\xBF" + body, body},
    };
    for (const auto& c : cases) {
        const QString path = Put(c.name, c.file);
        session.Open(path, rcUtf8);
        ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded) << c.name;
        EXPECT_TRUE(text.document.toPlainText().startsWith(QString::fromUtf8("Ёлка «в")));
        EXPECT_FALSE(FindUnholdable(text.document.toRawText(), session.FitFor(rcUtf8)).Any());
        ASSERT_TRUE(session.SaveAs(path, rcUtf8).Saved());
        EXPECT_EQ(Bytes(path), c.saved) << c.name;
    }
}

// Saving a UTF-8 text into a code page that lacks some of its characters: nothing but what the
// save was told, exactly as the question offers it.
TEST_F(DocumentSessionTest, AUtf8TextSavedIntoASingleByteCodePage) {
    session.Open(Put("u.txt", QString::fromUtf8("«Ёлка» — №1… 中").toUtf8()), rcUtf8);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    const QString out = home.filePath("out.txt");
    const struct {
        int code;
        std::optional<Replacement> replace;
        QByteArray bytes;
    } cases[] = {
        {rcWin, std::nullopt, "\xAB\xA8\xEB\xEA\xE0\xBB \x97 \xB9\x31\x85 ?"},
        {rcWin, Replacement::LookAlikes, "\xAB\xA8\xEB\xEA\xE0\xBB \x97 \xB9\x31\x85 ?"},
        {rcKoi, Replacement::LookAlikes, "\"\xB3\xCC\xCB\xC1\" - N1... ?"},
        {rcKoi, Replacement::QuestionMarks, "?\xB3\xCC\xCB\xC1? ? ?1? ?"},
        {rcDos, Replacement::QuestionMarks, "?\xF0\xAB\xAA\xA0? ? ?1? ?"},
    };
    for (const auto& c : cases) {
        SaveChoices how;
        how.replace = c.replace;
        ASSERT_TRUE(session.SaveAs(out, TRusCode(c.code), how).Saved()) << c.code;
        EXPECT_EQ(Bytes(out), c.bytes) << c.code;
    }
}

TEST_F(DocumentSessionTest, TheFilesLineBreaksAreNotedAndKeptWhenAsked) {
    const struct {
        const char* name;
        QByteArray file;
        std::optional<LineBreakStyle> style;
    } cases[] = {
        {"lf.txt", "one\ntwo\n", LineBreakStyle::Lf},
        {"cr.txt", "one\rtwo\r", LineBreakStyle::Cr},
        {"crlf.txt", "one\r\ntwo\r\n", LineBreakStyle::CrLf},
        {"none.txt", "one line", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString path = Put(c.name, c.file);
        for (int code : {rcWin, rcUtf8, rcKoi}) {
            session.Open(path, TRusCode(code));
            ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
            EXPECT_EQ(session.FileBreaks, c.style) << c.name;
            // Kept when asked, CR LF otherwise.
            SaveChoices keep;
            keep.keepFileBreaks = true;
            const QString out = home.filePath("out.txt");
            ASSERT_TRUE(session.SaveAs(out, TRusCode(code), keep).Saved());
            EXPECT_EQ(Bytes(out), c.file) << c.name << " in " << code;
            ASSERT_TRUE(session.SaveAs(out, TRusCode(code)).Saved());
            EXPECT_EQ(
                Bytes(out),
                QByteArray(c.file).replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n"))
                << c.name;
        }
    }
    // After a save the file has the breaks that were written.
    session.Open(Put("lf2.txt", "a\nb"), rcWin);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    session.Saved(session.CurrentFile, rcWin, SaveChoices{});
    EXPECT_EQ(session.FileBreaks, LineBreakStyle::CrLf);
    session.Forget();
    EXPECT_EQ(session.FileBreaks, std::nullopt);
}

// An unedited file gives back what it brought, so checking it finds nothing to lose even
// where its code page's table says otherwise; in another code page the check is the table's.
TEST_F(DocumentSessionTest, AnUneditedFileHasNothingToLose) {
    const QByteArray boxes("\xDA\xC4\xBF \x8F\xE0\xA8\xA2\xA5\xE2 \xB3", 12); // ┌─┐ Привет │
    session.Open(Put("boxes.txt", boxes), rcDos);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    const QString shown = text.document.toRawText();
    EXPECT_FALSE(FindUnholdable(shown, session.FitFor(rcDos)).Any());
    EXPECT_TRUE(FindUnholdable(shown, session.FitFor(rcKoi)).Any());
    ASSERT_TRUE(session.SaveAs(home.filePath("back.txt"), rcDos).Saved());
    // 866's box drawing at 0xC0…0xDF reads as 1251 capitals and goes back as 866 letters:
    // the converters' own way, which the check does not change.
    session.PDos = true;
    EXPECT_TRUE(FindUnholdable(shown, session.FitFor(rcDos)).Any())
        << "with the pseudographics option the file reads otherwise";
}

TEST_F(DocumentSessionTest, TheSampleIsTheFilesStartOrTheTextWrittenBack) {
    const QByteArray big = QByteArray(100000, 'x');
    session.Open(Put("big.txt", big), rcWin);
    ASSERT_EQ(session.Load(), TDocumentSession::LoadOutcome::Loaded);
    EXPECT_EQ(session.Sample(1000), QByteArray(1000, 'x'));
    session.Forget();
    text.document.setPlainText(kPrivet + "\n" + QString(70000, 'y'));
    session.CurrentCode = rcKoi;
    const QByteArray sample = session.Sample(64 * 1024);
    EXPECT_EQ(sample.size(), 64 * 1024);
    EXPECT_TRUE(sample.startsWith(kPrivetKoi + "\r\nyyy"));
    session.CurrentCode = rcUtf8;
    EXPECT_TRUE(session.Sample(100).startsWith(kPrivet.toUtf8()));
}

} // namespace
