// A real print through CUPS: a private scheduler of the test's own (configuration folder and
// socket through CUPS_SERVER) with a queue that writes each job to a file, and the window's
// print command sending a three-page text to it. The system's printers are never touched.
#include "support/private_home.h"

#include "richedit/trichedit.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Keeps the messages shown; the print command asks nothing else on a real printer.
struct RecordedDialogs : Dialogs {
    // Every message text the window shows, in order; PrintThrough expects this list to stay empty.
    QStringList shown;
    MsgButton Message(QWidget*, const QString& text, MsgKind, MsgButtons) override {
        shown << text;
        return mbOK;
    }
    std::optional<FileChoice> OpenFile(QWidget*, const FileDialogRequest&) override {
        return std::nullopt;
    }
    // A save-as request is logged as a marker entry, so a print that turns into saving a file
    // fails the empty-messages check.
    std::optional<FileChoice> SaveFile(QWidget*, const FileDialogRequest&) override {
        shown << "(file asked)";
        return std::nullopt;
    }
    std::optional<TColor> ChooseColor(QWidget*, TColor) override { return std::nullopt; }
    std::optional<TFontAttributes> ChooseFont(QWidget*, const TFontAttributes&) override {
        return std::nullopt;
    }
    // Answers with the last button offered; an empty list would give -1.
    int Choose(QWidget*, const QString&, MsgKind, const QStringList& buttons) override {
        return int(buttons.size()) - 1; // no save question is expected here
    }
};

// One word of the job's PDF: its page counted from 1, its left and right edges and its top, in the
// points pdftotext reports, with y growing down the page.
struct Word {
    int page;
    double xMin, xMax, yMin;
    QString text;
};

// The words of a PDF with their places, through pdftotext -bbox.
std::vector<Word> WordsOf(const QString& pdf) {
    QProcess process;
    // With "-" pdftotext writes its HTML to standard output, read in one go once the process ends
    // or the 60 s wait runs out; if it never runs, the output is empty and so is the list.
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<Word> words;
    int page = 0;
    // One pattern finds both page openings and word tags in document order, so a running counter
    // can give each word the page it follows; yMax is matched but not kept.
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page tag only advances the counter; a word before any page tag would keep page 0.
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        // Captures 1 to 4 are xMin, yMin, xMax and the text, reordered here into Word's field
        // order; the text is kept as written, entities included.
        words.push_back({page, m.captured(1).toDouble(), m.captured(3).toDouble(),
                         m.captured(2).toDouble(), m.captured(4)});
    }
    return words;
}

class CupsRoundTrip : public ::testing::Test {
protected:
    // Each missing tool, or a scheduler that cannot run here, skips the test rather than failing
    // it, while a queue that cannot be made fails it.
    void SetUp() override {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
        const QString lpadmin =
            QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (scripts/install-deps.sh)";
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(root.isValid());
        const QString d = root.path();
        // The scheduler's spool, cache, state and log folders and the backend's output folder all
        // sit under the temporary root and go with it.
        for (const char* sub : {"spool", "cache", "state", "log", "out"}) QDir(d).mkpath(sub);
        // The output folder is opened to all users so the backend can write the job there
        // whichever user the scheduler runs it as.
        QFile::setPermissions(d + "/out", QFileDevice::Permissions(0x7777));
        // The scheduler listens on a socket file inside the root rather than on a network port.
        socket = d + "/cups.sock";
        // Everyone reaching that socket is allowed and no authentication is asked, so lpadmin and
        // the print command need no credentials.
        Write(d + "/cupsd.conf", QString("Listen %1\nLogLevel info\nWebInterface No\n"
                                         "Browsing No\nDefaultAuthType None\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n<Policy default>\n  <Limit All>\n"
                                         "    Order deny,allow\n  </Limit>\n</Policy>\n")
                                     .arg(socket));
        // Every path the scheduler writes to points inside the root; ServerBin names the bin
        // folder where the links and the backend below are laid out.
        Write(d + "/cups-files.conf",
              QString("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\n"
                      "RequestRoot %1/spool\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                      "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                      "ServerBin %1/bin\nSandboxing Relaxed\n")
                  .arg(d));
        // The scheduler's helpers and filters are the system's; the backend is the test's own:
        // it keeps each job as a file in the folder its device names.
        QDir(d).mkpath("bin/backend");
        // daemon and filter become symbolic links to the system's folders; only backend is a real
        // folder of the test's own.
        for (const char* sub : {"daemon", "filter"})
            QFile::link(QString("/usr/lib/cups/") + sub, d + "/bin/" + sub);
        // Called with no arguments, as when devices are listed, the script announces the keep
        // scheme; for a job it takes the folder from DEVICE_URI after "keep:", reads the job from
        // the file in its sixth argument or else from standard input, and renames the finished
        // temporary file to job.pdf so a reader never sees half a job.
        Write(d + "/bin/backend/keep",
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keep jobs\"'; exit 0; }\n"
              "dir=\"${DEVICE_URI#keep:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/job.tmp\"; "
              "else cat > \"$dir/job.tmp\"; fi\n"
              "chmod 644 \"$dir/job.tmp\" && mv \"$dir/job.tmp\" \"$dir/job.pdf\"\n");
        // Owner-only, so that a scheduler running as root runs it as root, able to reach
        // this private folder.
        QFile::setPermissions(d + "/bin/backend/keep", QFileDevice::ReadOwner |
                                                           QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        scheduler.setWorkingDirectory(d);
        // -f keeps cupsd in the foreground, so this QProcess owns it and TearDown can stop it.
        scheduler.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!scheduler.waitForStarted(10000)) GTEST_SKIP() << "cupsd does not start";
        QElapsedTimer waited;
        waited.start();
        // Waits up to 20 s in 50 ms steps for the socket to appear, giving up early if cupsd
        // exits.
        while (!QFile::exists(socket) && waited.elapsed() < 20000 &&
               scheduler.state() == QProcess::Running)
            QThread::msleep(50);
        // The daemon link points into /usr/lib/cups, so cups-exec must be there for the scheduler
        // to run the backend.
        if (!QFile::exists("/usr/lib/cups/daemon/cups-exec"))
            GTEST_SKIP() << "the scheduler's helpers are not in /usr/lib/cups";
        if (!QFile::exists(socket))
            GTEST_SKIP() << "cupsd cannot run here: "
                         << QString::fromUtf8(scheduler.readAllStandardError()).toStdString();
        // From here on every CUPS client of this process talks to the private scheduler: lpadmin,
        // which inherits the environment, and the window's print command.
        qputenv("CUPS_SERVER", socket.toUtf8());
        output = d + "/out/job.pdf";
        QProcess admin;
        // Quorvane is created enabled (-E), its device the keep backend aimed at the out folder,
        // with the raw model so the job reaches the backend as sent.
        admin.start(lpadmin, {"-p", "Quorvane", "-E", "-v", "keep:" + d + "/out", "-m", "raw"});
        ASSERT_TRUE(admin.waitForFinished(30000));
        // Quorvane becomes the default destination, so the window can print without choosing a
        // printer; only this second run's exit code is checked.
        admin.start(lpadmin, {"-d", "Quorvane"});
        ASSERT_TRUE(admin.waitForFinished(30000));
        ASSERT_EQ(admin.exitCode(), 0);
        // The window is made only after CUPS_SERVER is set and the queue is in place.
        window = std::make_unique<TfmView>(dialogs, QStringList{});
        window->show();
    }
    void TearDown() override {
        // The modified flag is cleared before the window is destroyed, so closing it raises no
        // question about unsaved text.
        if (window) {
            window->RichEdit1->SetModified(false);
            window.reset();
        }
        // terminate asks cupsd to stop; if it has not exited within 10 s it is killed.
        if (scheduler.state() == QProcess::Running) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(10000)) scheduler.kill();
        }
    }
    // The last 3000 bytes of the scheduler's error log, appended to a failure message; empty if
    // the log cannot be opened.
    std::string SchedulerLog() const {
        QFile log(root.path() + "/log/error_log");
        log.open(QIODevice::ReadOnly);
        return log.readAll().right(3000).toStdString();
    }
    static void Write(const QString& name, const QString& text) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Prints the text through the window and gives the words of the job's PDF.
    std::vector<Word> PrintThrough(const QStringList& lines) {
        // Removing the previous job's file lets the wait below see only this job's output.
        QFile::remove(output);
        TRichEdit* edit = window->RichEdit1;
        // The whole text is replaced and the modified flag cleared, so printing asks nothing about
        // saving.
        edit->SelectAll();
        edit->SetSelText(lines.join('\n'));
        edit->SetModified(false);
        window->sbPrintClick();
        // Any message, the save-as marker included, means the print did not go straight to the
        // queue.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.join(";").toStdString();
        QElapsedTimer waited;
        waited.start();
        std::vector<Word> words;
        // Polls every 100 ms for up to 60 s; a file that is there but yields no words yet is read
        // again on the next round, and an empty list comes back if nothing arrives.
        while (waited.elapsed() < 60000) {
            if (QFile::exists(output)) {
                words = WordsOf(output);
                if (!words.empty()) break;
            }
            QThread::msleep(100);
        }
        return words;
    }

    // Declared first, so it is destroyed last, after the window and the scheduler.
    PrivateHome home;
    // Declared before the window, so it outlives the window that uses it.
    RecordedDialogs dialogs;
    std::unique_ptr<TfmView> window;
    // Members are destroyed in reverse order, so the scheduler process is gone before this folder
    // is removed.
    QTemporaryDir root;
    QProcess scheduler;
    QString socket;
    QString output;
};

// Each line is the prefix followed by its number padded to three digits, e.g. 7 gives Строка007,
// so every line is one word that starts with the prefix the test sorts on.
QStringList Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString("Строка%1").arg(i, 3, 10, QChar('0'));
    return lines;
}

TEST_F(CupsRoundTrip, AThreePageTextComesOutNumberedUnderTheBody) {
    // A first job tells how many lines a page holds here.
    const auto probe = PrintThrough(Lines(60));
    ASSERT_FALSE(probe.empty()) << "no job reached the queue's file: " << SchedulerLog();
    // Counts the body lines on page 1 of the probe; if a page holds 50, the second job gets 50 * 2
    // + 25 = 125 lines, two full pages and half a third.
    int perPage = 0;
    for (const Word& w : probe)
        if (w.page == 1 && w.text.startsWith("Строка")) ++perPage;
    ASSERT_GT(perPage, 0);
    const QStringList lines = Lines(perPage * 2 + perPage / 2);

    const auto words = PrintThrough(lines);
    ASSERT_FALSE(words.empty());
    QStringList body;
    std::map<int, std::vector<Word>> numbers;
    // bodyLeft starts very high and lowestBody at 0, so the first body word sets both.
    double bodyLeft = 1e9;
    double lowestBody = 0;
    int pages = 0;
    // Words with the prefix are body text; any other word is taken as the page number of its page.
    for (const Word& w : words) {
        pages = std::max(pages, w.page);
        if (w.text.startsWith("Строка")) {
            body << w.text;
            bodyLeft = std::min(bodyLeft, w.xMin);
            lowestBody = std::max(lowestBody, w.yMin);
        } else {
            numbers[w.page].push_back(w);
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(body, lines);
    // The body alone fills page 1, so any word there other than body text would be a number.
    EXPECT_EQ(numbers.count(1), 0u); // no number on page 1
    for (int page : {2, 3}) {
        ASSERT_EQ(numbers[page].size(), 1u) << "page " << page;
        const Word& n = numbers[page][0];
        EXPECT_EQ(n.text, QString::number(page));
        // With y growing down the page, a top greater than the lowest body line's top puts the
        // number below the body.
        EXPECT_GT(n.yMin, lowestBody); // under the body
        // Centred in the 160 mm column that starts at the body's left edge.
        const double centre = (n.xMin + n.xMax) / 2;
        // Half of 160 mm is 80 mm, i.e. 80 / 25.4 * 72 = about 226.8 points right of the body's
        // left edge; the number's centre may be off by up to 8 points.
        EXPECT_NEAR(centre - bodyLeft, 80 / 25.4 * 72, 8);
    }
}

} // namespace
