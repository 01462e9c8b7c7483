/*
 * Tests the text conversion command in two ways: in-process through RunConvertCommand, with
 * temporary files standing in for standard output and standard error, and as a separate program
 * started with QProcess. The tests cover re-encoding between the five Cyrillic code pages, UTF-8
 * and RTF, line-break normalisation, code-page detection, and error messages. Exit statuses are
 * checked throughout: 0 for success, 1 when a file can't be read or written, and 2 for a usage
 * error. Later tests start the program with a preloaded fault library that makes reads fail, and
 * check that a failed run leaves the output as it was. Other tests check that special files are
 * written through as they are and that an output file keeps its owner, group and mode.
 */
#include "support/socket_listener.h"
#include "tools/convert_command.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace {

// Fixture for in-process runs. Each test gets its own temporary folder, and every Run call
// overwrites printed and said with what that call wrote.
class ConvertCommandTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        // The "<missing>" marker lets a test compare a file that was never created with the
        // expected bytes, and the comparison fails instead of passing on an empty result.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Runs the command in-process; returns its status and keeps what it printed and said.
    int Run(const QStringList& args) {
        // Two anonymous temporary files receive the command's output streams, so nothing reaches
        // the test binary's own standard output or standard error.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // Standard input is passed through unchanged, so in-process runs only read the files named
        // in args.
        const int status = RunConvertCommand(args, stdin, out, err);
        printed = Contents(out);
        said = Contents(err);
        return status;
    }

    QTemporaryDir dir;
    QString printed;
    QString said;

private:
    // Reads back what the command wrote to one stream. The stream is rewound first because writing
    // left the position at the end; closing it removes the temporary file.
    static QString Contents(std::FILE* file) {
        std::rewind(file);
        char buffer[4096] = {};
        // Reads at most 4095 bytes in a single fread; n is the count actually read, so the string
        // never includes the buffer's zeroed tail.
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        return QString::fromUtf8(buffer, qsizetype(n));
    }
};

// Checks all 25 ordered pairs, including each code page converted to itself. The target is given
// by its index rather than its name, so index 0 is "dos", 1 "win", 2 "koi", 3 "mac" and 4 "iso",
// in the order of names.
TEST_F(ConvertCommandTest, ReencodesBetweenEveryPairOfCodePages) {
    // "Ёлка ёж\r\n" in each code page.
    const QByteArray bytes[] = {"\xF0\xAB\xAA\xA0 \xF1\xA6\r\n", "\xA8\xEB\xEA\xE0 \xB8\xE6\r\n",
                                "\xB3\xCC\xCB\xC1 \xA3\xD6\r\n", "\xDD\xEB\xEA\xE0 \xDE\xE6\r\n",
                                "\xA1\xDB\xDA\xD0 \xF1\xD6\r\n"};
    const char* names[] = {"dos", "win", "koi", "mac", "iso"};
    for (int from = 0; from < 5; ++from) {
        Write("in", bytes[from]);
        for (int to = 0; to < 5; ++to) {
            // Using QString::number(to) here shows that a digit from 0 to 4 picks the same code
            // page as the name at that position in names.
            ASSERT_EQ(
                Run({"--from", names[from], "--to", QString::number(to), Path("in"), Path("out")}),
                0)
                << said.toStdString();
            EXPECT_EQ(Read("out"), bytes[to]) << names[from] << " → " << names[to];
        }
    }
    Write("in", "\xF0\xAB\xAA\xA0"); // Ёлка in 866 reaches KOI-8R as its letters, Ё too
    ASSERT_EQ(Run({"--from", "dos", "--to", "koi", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("\xB3\xCC\xCB\xC1"));
}

// UTF-8 by name and by number, both ways, with or without a mark; what a code page lacks
// becomes "?" (a file has no one to ask).
TEST_F(ConvertCommandTest, Utf8ByNameAndNumber) {
    const QByteArray utf8 = QString::fromUtf8("Ёлка ёж\r\n").toUtf8();
    const QByteArray koi("\xB3\xCC\xCB\xC1 \xA3\xD6\r\n");
    // Each case is an input, a source and a target spelled by name or number, and the expected
    // output bytes. Number 2 stands for KOI-8R and number 6 for UTF-8.
    const struct {
        QByteArray in;
        QString from, to;
        QByteArray out;
    } cases[] = {
        {koi, "koi", "utf8", utf8},
        {koi, "2", "6", utf8},
        {utf8, "UTF8", "koi", koi},
        {"\xEF\xBB\xBF" + utf8, "6", "utf8", utf8},
        {QString::fromUtf8("a—中\n").toUtf8(), "utf8", "win", "a\x97?\r\n"},
        {utf8, "utf8", "rtf", {}}, // through a document, checked below
    };
    for (const auto& c : cases) {
        Write("in", c.in);
        ASSERT_EQ(Run({"--from", c.from, "--to", c.to, Path("in"), Path("out")}), 0)
            << said.toStdString();
        // The RTF output isn't compared byte for byte. The test checks only the RTF header, then
        // reads the file back to UTF-8 and expects the original text.
        if (c.to == "rtf") {
            EXPECT_TRUE(Read("out").startsWith("{\\rtf1")) << Read("out").constData();
            ASSERT_EQ(Run({"--from", "rtf", "--to", "utf8", Path("out"), Path("back")}), 0);
            EXPECT_EQ(Read("back"), utf8);
            continue;
        }
        EXPECT_EQ(Read("out"), c.out) << c.from.toStdString() << " → " << c.to.toStdString();
    }
    // Detection prints tab-separated fields, and the second field is the code-page name. "--from
    // auto" then reads the same UTF-8 file correctly.
    Write("in", utf8);
    ASSERT_EQ(Run({"--detect", Path("in")}), 0);
    EXPECT_EQ(printed.section('\t', 1, 1), "utf8");
    ASSERT_EQ(Run({"--from", "auto", "--to", "dos", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("\xF0\xAB\xAA\xA0 \xF1\xA6\r\n"));
}

// A lone LF, a lone CR and CRLF all come out as CRLF, even when source and target are the same
// code page.
TEST_F(ConvertCommandTest, NormalisesLineBreaksAsTheWindowSaves) {
    Write("in", "a\nb\rc\r\nd\n");
    ASSERT_EQ(Run({"--from", "win", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
}

// With --pdos, the three DOS pseudographic bytes become ASCII "+=+". Without it, the same bytes
// are copied unchanged from dos to win.
TEST_F(ConvertCommandTest, PseudographicsOption) {
    Write("in", "\xC9\xCD\xBB");
    ASSERT_EQ(Run({"--pdos", "--from", "dos", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("+=+"));
    ASSERT_EQ(Run({"--from", "dos", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("\xC9\xCD\xBB"));
}

// Each case must fail with the given status and message while "out" still holds "precious". Status
// 1 means a file couldn't be opened or created, including when the output names a folder. Status 2
// means bad arguments: an unknown name or the number 7, a missing --to, only one file, or --to
// with no value.
TEST_F(ConvertCommandTest, ErrorsSayWhatIsWrongAndLeaveTheOutputAlone) {
    Write("out", "precious");
    Write("in", "text");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{"--from", "dos", "--to", "win", Path("missing"), Path("out")}, 1, "не удалось открыть"},
        {{"--from", "cp1252", "--to", "win", Path("in"), Path("out")}, 2, "неизвестная кодировка"},
        {{"--from", "7", "--to", "win", Path("in"), Path("out")}, 2, "неизвестная кодировка"},
        {{"--from", "dos", Path("in"), Path("out")}, 2, "--to"},
        {{"--from", "dos", "--to", "win", Path("in")}, 2, "два файла"},
        {{"--from", "dos", "--to"}, 2, "не указана кодировка"},
        {{"--from", "win", "--to", "win", Path("in"), Path("no/such/dir/out")},
         1,
         "не удалось создать"},
        {{"--from", "win", "--to", "win", Path("in"), dir.path()}, 1, "не удалось создать"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.toStdString();
        EXPECT_EQ(Read("out"), "precious");
    }
}

// A folder made read-only and not writable by the owner must make the run fail with status 1 and
// leave nothing behind, not even a partly written temporary file.
TEST_F(ConvertCommandTest, UnwritableFolderLeavesNoFile) {
    QDir(dir.path()).mkdir("locked");
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(Path("locked/probe"));
    // The probe file detects a user, such as root, who can write despite the permissions; for that
    // user the test can't show anything, so it is skipped.
    if (probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "this user writes into read-only folders";
    Write("in", "text");
    EXPECT_EQ(Run({"--from", "win", "--to", "dos", Path("in"), Path("locked/out")}), 1);
    EXPECT_TRUE(QDir(Path("locked")).isEmpty());
}

// "Съешь же ещё этих мягких французских булок, да выпей чаю." in each code page.
const QByteArray kSentence[] = {
    "\x91\xEA\xA5\xE8\xEC \xA6\xA5 \xA5\xE9\xF1 \xED\xE2\xA8\xE5 \xAC\xEF\xA3\xAA\xA8\xE5 "
    "\xE4\xE0\xA0\xAD\xE6\xE3\xA7\xE1\xAA\xA8\xE5 \xA1\xE3\xAB\xAE\xAA, \xA4\xA0 "
    "\xA2\xEB\xAF\xA5\xA9 \xE7\xA0\xEE.",
    "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
    "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 "
    "\xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE.",
    "\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xC5\xDD\xA3 \xDC\xD4\xC9\xC8 \xCD\xD1\xC7\xCB\xC9\xC8 "
    "\xC6\xD2\xC1\xCE\xC3\xD5\xDA\xD3\xCB\xC9\xC8 \xC2\xD5\xCC\xCF\xCB, \xC4\xC1 "
    "\xD7\xD9\xD0\xC5\xCA \xDE\xC1\xC0.",
    "\x91\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xDE \xFD\xF2\xE8\xF5 \xEC\xDF\xE3\xEA\xE8\xF5 "
    "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 "
    "\xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE.",
    "\xC1\xEA\xD5\xE8\xEC \xD6\xD5 \xD5\xE9\xF1 \xED\xE2\xD8\xE5 \xDC\xEF\xD3\xDA\xD8\xE5 "
    "\xE4\xE0\xD0\xDD\xE6\xE3\xD7\xE1\xDA\xD8\xE5 \xD1\xE3\xDB\xDE\xDA, \xD4\xD0 "
    "\xD2\xEB\xDF\xD5\xD9 \xE7\xD0\xEE.",
};
// Same order as kSentence, so kCodeNames[i] names the code page of kSentence[i], and i is also the
// number for that code page.
const char* const kCodeNames[] = {"dos", "win", "koi", "mac", "iso"};

// Detection goes through eight files, but the missing one prints no line, so seven lines are
// expected. The missing file still makes the exit status 1, and its message appears on standard
// error.
TEST_F(ConvertCommandTest, DetectNamesTheCodePageOfEachFile) {
    for (int code = 0; code < 5; ++code) Write(kCodeNames[code], kSentence[code]);
    Write("english", "Nothing but English here.\n");
    Write("doc.rtf", "{\\rtf1\\ansi \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
    QStringList files;
    for (const char* name : kCodeNames) files << Path(name);
    files << Path("english") << Path("missing") << Path("doc.rtf");

    EXPECT_EQ(Run(QStringList{"--detect"} + files), 1) << "a file could not be read";
    EXPECT_TRUE(said.contains(
        QString::fromUtf8("не удалось открыть файл «%1»: нет такого файла").arg(Path("missing"))))
        << said.toStdString();
    const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
    // Each line is path, code-page name and a confidence with two decimals. The five sentences
    // must score between 0.5 and 1.0.
    ASSERT_EQ(lines.size(), 7) << printed.toStdString();
    for (int code = 0; code < 5; ++code) {
        const QStringList fields = lines[code].split('\t');
        ASSERT_EQ(fields.size(), 3) << lines[code].toStdString();
        EXPECT_EQ(fields[0], Path(kCodeNames[code]));
        EXPECT_EQ(fields[1], kCodeNames[code]);
        EXPECT_GE(fields[2].toDouble(), 0.5) << lines[code].toStdString();
        EXPECT_LE(fields[2].toDouble(), 1.0) << lines[code].toStdString();
    }
    // A file with no Cyrillic is reported as "-" with 0.00, and an RTF document is reported as
    // "rtf" with 1.00.
    EXPECT_EQ(lines[5], Path("english") + "\t-\t0.00");
    EXPECT_EQ(lines[6], Path("doc.rtf") + "\trtf\t1.00");

    // With every named file readable, the status is 0 and nothing is written to standard error.
    EXPECT_EQ(Run({"--detect", Path("koi")}), 0) << said.toStdString();
    EXPECT_TRUE(said.isEmpty());
}

// Each usage error exits with 2, prints its message and the usage text on standard error, and
// prints nothing on standard output. --detect can't be combined with conversion options, "--from
// auto" still needs --to, and "auto" isn't a valid target.
TEST_F(ConvertCommandTest, DetectUsageErrors) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--detect"}, "не указаны файлы"},
        {{"--detect", "--to", "win", Path("in")}, "не сочетается"},
        {{"--from", "auto", Path("in"), Path("out")}, "--to"},
        {{"--to", "auto", Path("in"), Path("out")}, "неизвестная кодировка «auto»"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8("Использование"))) << said.toStdString();
        EXPECT_TRUE(printed.isEmpty());
    }
}

// Automatic detection has to recognise each of the five sentences and reproduce every target
// exactly, with no warning about uncertainty.
TEST_F(ConvertCommandTest, FromAutoReadsEachFileInItsOwnCodePage) {
    for (int from = 0; from < 5; ++from) {
        Write("in", kSentence[from]);
        for (int to = 0; to < 5; ++to) {
            ASSERT_EQ(Run({"--from", "auto", "--to", kCodeNames[to], Path("in"), Path("out")}), 0)
                << said.toStdString();
            EXPECT_EQ(Read("out"), kSentence[to]) << kCodeNames[from] << " → " << kCodeNames[to];
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        }
    }
}

// With no Cyrillic letters there is nothing to detect, so the text passes through with only the
// line break made CRLF, and no warning is given.
TEST_F(ConvertCommandTest, FromAutoWithoutRussianOrWithJunk) {
    Write("english", "Just English.\n");
    ASSERT_EQ(Run({"--from", "auto", "--to", "koi", Path("english"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("Just English.\r\n"));
    EXPECT_TRUE(said.isEmpty()) << "nothing to be unsure about";

    QByteArray junk;
    // Because 167 is odd, i*167+13 mod 256 runs through all 256 byte values once before repeating;
    // for example, i=0 gives 13, i=1 gives 180 and i=2 gives 91. The 300 bytes are therefore every
    // byte value plus 44 repeats.
    for (int i = 0; i < 300; ++i) junk.append(char((i * 167 + 13) % 256));
    Write("junk", junk);
    ASSERT_EQ(Run({"--from", "auto", "--to", "win", Path("junk"), Path("out")}), 0);
    // Detection on such noise is flagged as uncertain, yet the run still succeeds and writes an
    // output file.
    EXPECT_TRUE(said.contains(QString::fromUtf8("определена неуверенно"))) << said.toStdString();
    EXPECT_NE(Read("out"), QByteArray("<missing>"));
}

// Runs the program itself, whose path is the QUORVANE_CONVERT_BIN macro, and uses "-" for both
// standard input and standard output. Automatic detection must recognise the RTF header and
// convert the document's text instead of its markup.
TEST(ConvertCommandProgram, FromAutoTakesRtfAsRtf) {
    QProcess p;
    p.start(QUORVANE_CONVERT_BIN, {"--from", "auto", "--to", "koi", "-", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 "
            "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4")); // Привет
}

// Data written to standard input reaches standard output converted. The inner LF becomes CRLF, and
// no line break is added after the last line, which had none.
TEST(ConvertCommandProgram, StreamsStandardInputToStandardOutput) {
    QProcess p;
    p.start(QUORVANE_CONVERT_BIN, {"--from", "koi", "--to", "dos", "-", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("\xE5\xCC\xCB\xC1\n\xF0\xD2\xC9\xD7\xC5\xD4"); // Елка / Привет
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(),
              QByteArray("\x85\xAB\xAA\xA0\r\n\x8F\xE0\xA8\xA2\xA5\xE2"));
}

TEST_F(ConvertCommandTest, RtfOnBothSides) {
    Write("in", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0"); // Привет / мир in 1251
    ASSERT_EQ(Run({"--from", "win", "--to", "rtf", Path("in"), Path("out.rtf")}), 0);
    const QByteArray rtf = Read("out.rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"));
    EXPECT_TRUE(rtf.contains("\\u1055\\'cf\\u1088\\'f0"));
    // The editor's default font, not whatever the platform falls back to.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}"));
    EXPECT_TRUE(rtf.contains("\\plain\\f0\\fs20 "));
    // Reading the RTF back to KOI-8R keeps the paragraph break as CRLF and adds nothing after the
    // last word.
    ASSERT_EQ(Run({"--from", "rtf", "--to", "koi", Path("out.rtf"), Path("back")}), 0);
    EXPECT_EQ(Read("back"), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\r\n\xCD\xC9\xD2"));
    // A file that is not RTF reads as plain text of the display code page.
    ASSERT_EQ(Run({"--from", "rtf", "--to", "dos", Path("in"), Path("plain")}), 0);
    EXPECT_EQ(Read("plain"), QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2\r\n\xAC\xA8\xE0"));
}

// From RTF on standard input, the bold control word is dropped, \par becomes CRLF, and the text
// after it has no trailing line break.
TEST(ConvertCommandProgram, RtfFromStandardInput) {
    QProcess p;
    p.start(QUORVANE_CONVERT_BIN, {"--from", "rtf", "--to", "win", "-", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0\\b "
            "\\'c1\\par x}");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("\xC0\xC1\r\nx"));
}

TEST(ConvertCommandProgram, SaysNothingOfItsSessionOnStandardError) {
    // Without XDG_RUNTIME_DIR (a cron job, a container) Qt has a note to make about it.
    QTemporaryDir dir;
    QFile in(dir.filePath("in"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("\xCF\xF0\xE8\xE2\xE5\xF2");
    in.close();
    // Both an RTF target and a plain code-page target are run with the session variables removed.
    // Standard error must stay exactly empty while standard output still gets the converted text.
    for (const char* to : {"rtf", "win"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(QUORVANE_CONVERT_BIN, {"--from", "rtf", "--to", to, in.fileName(), "-"});
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 0) << to;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "") << to;
        EXPECT_FALSE(p.readAllStandardOutput().isEmpty()) << to;
    }
}

// An unknown option exits with 2 and puts the usage text on standard error only.
TEST(ConvertCommandProgram, UsageErrorGoesToStandardError) {
    QProcess p;
    p.start(QUORVANE_CONVERT_BIN, {"--bogus"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Использование"));
}

// --help and -h print the usage text on standard output with status 0, even after other options.
// --version prints a name-and-version line; standard error stays empty in every case.
TEST(ConvertCommandProgram, HelpAndVersionGoToStandardOutput) {
    const struct {
        QStringList args;
        QStringList said; // each of these on standard output
    } cases[] = {
        {{"--help"}, {"Использование", "--from", "--to", "--pdos", "koi", "--version"}},
        {{"-h"}, {"Использование"}},
        {{"--from", "koi", "--help"}, {"Использование"}}, // whatever else is there
        {{"--version"}, {"quorvane-convert (Quorvane) 1.40\n", "Brenmoor"}},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.start(QUORVANE_CONVERT_BIN, c.args);
        ASSERT_TRUE(p.waitForFinished());
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 0) << what;
        EXPECT_TRUE(p.readAllStandardError().isEmpty()) << what;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& part : c.said)
            EXPECT_TRUE(out.contains(part)) << what << ": no «" << part.toStdString() << "»";
    }
}

// ---- Read faults, special files and owners, through the program itself ----

struct ProgramRun {
    // Stays -1 when the program doesn't finish within RunProgram's timeout, and the output fields
    // then stay empty.
    int exitCode = -1;
    QByteArray out;
    QString said;
};

struct ProgramOptions {
    QString inputFile;       // standard input from this file
    QString faultPath;       // the file whose reads fail ...
    qint64 readFaultAt = -1; // ... from this byte on
};

// Starts the program with the current environment and returns its exit code and both streams. It
// gives up after 60 seconds.
ProgramRun RunProgram(const QStringList& args, const ProgramOptions& options = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The fault library is preloaded only when a fault offset is set. AddressSanitizer's
    // link-order check is turned off because a library preloaded ahead of its runtime would
    // otherwise stop a sanitised build. The leading colon keeps any options already set.
    if (options.readFaultAt >= 0) {
        env.insert("LD_PRELOAD", QUORVANE_FAULT_SHIM);
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        // The fault path is made canonical and absolute; canonicalFilePath returns an empty string
        // for a file that doesn't exist.
        env.insert("QUORVANE_FAULT_PATH", QFileInfo(options.faultPath).canonicalFilePath());
        env.insert("QUORVANE_FAULT_READ_AT", QString::number(options.readFaultAt));
    }
    p.setProcessEnvironment(env);
    if (!options.inputFile.isEmpty()) p.setStandardInputFile(options.inputFile);
    p.start(QUORVANE_CONVERT_BIN, args);
    ProgramRun run;
    if (!p.waitForFinished(60000)) return run;
    run.exitCode = p.exitCode();
    run.out = p.readAllStandardOutput();
    run.said = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Words of another language in what the program said, once its name and the quoted file
// names are taken out: English from the system or a Qt warning.
QString ForeignWords(QString said) {
    // The program name and anything inside «» are removed first, because both can contain Latin
    // letters that aren't English words. Of "prefix: файл «/tmp/a»: Permission denied", only
    // "Permission" would be returned, as the first run of three or more Latin letters.
    said.remove("quorvane-convert:");
    said.remove(QRegularExpression("«[^»]*»"));
    const QRegularExpressionMatch latin = QRegularExpression("[A-Za-z]{3,}").match(said);
    return latin.hasMatch() ? latin.captured() : QString();
}

// Fixture for runs of the separate program. Its input is large enough that a read fault at byte
// 100001 falls well inside the stream.
class ConvertProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // "Ёлка ёж" in KOI-8R, over and over: several chunks of the stream.
        for (int line = 0; input.size() < 528890; ++line)
            input += "\xB3\xCC\xCB\xC1 \xA3\xD6 " + QByteArray::number(line) + "\n";
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Includes hidden entries, so a leftover temporary file would show up and be removed between
    // cases.
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QByteArray input;
};

// Each case forces reads of "in" to fail partway through. The output must then be absent if it
// didn't exist, or unchanged if it did, and "in" itself must be intact. The same arguments without
// the fault must then succeed.
TEST_F(ConvertProgramTest, ReadErrorInTheMiddleLeavesTheOutputUntouched) {
    const struct {
        const char* what;
        QStringList codes;
        QString output;
        bool outputExists;
        bool hardLinked;
    } cases[] = {
        {"to a new file", {"koi", "win"}, "new", false, false},
        {"over an existing file", {"koi", "win"}, "precious", true, false},
        {"onto itself", {"koi", "dos"}, "in", true, false},
        {"onto itself, written in place", {"koi", "dos"}, "in", true, true},
        {"from RTF", {"rtf", "win"}, "precious", true, false},
        {"to RTF", {"koi", "rtf"}, "precious", true, false},
    };
    for (const auto& c : cases) {
        for (const QString& name : Entries()) QFile::remove(Path(name));
        Write("in", input);
        // A second hard link to "in" sets up the case its name gives, where the file is written in
        // place rather than replaced, so the link must survive.
        if (c.hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(Path("in")).constData(),
                             QFile::encodeName(Path("in-too")).constData()),
                      0);
        }
        if (c.output == "precious") Write("precious", "precious");
        const QByteArray before = Read(c.output);
        const QStringList args{"--from",   c.codes[0], "--to",
                               c.codes[1], Path("in"), Path(c.output)};

        // Reads of "in" fail from byte 100001 onwards. Both expected messages must appear, in
        // Russian only.
        const ProgramRun failed = RunProgram(args, {{}, Path("in"), 100001});
        EXPECT_EQ(failed.exitCode, 1) << c.what;
        EXPECT_TRUE(failed.said.contains("ошибка чтения файла")) << failed.said.toStdString();
        EXPECT_TRUE(failed.said.contains("ошибка ввода-вывода")) << failed.said.toStdString();
        EXPECT_TRUE(ForeignWords(failed.said).isEmpty()) << failed.said.toStdString();
        EXPECT_EQ(Read(c.output), c.outputExists ? before : QByteArray("<missing>")) << c.what;
        EXPECT_EQ(Read("in"), input) << c.what;
        // The per-user folder under XDG_RUNTIME_DIR must hold no copy made during the failed run.
        const QDir privateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quorvane");
        EXPECT_TRUE(privateFolder.isEmpty()) << c.what << ": no recovery copy left";

        // Without the fault the same conversion goes through.
        const ProgramRun whole = RunProgram(args);
        EXPECT_EQ(whole.exitCode, 0) << c.what << whole.said.toStdString();
        // For the "new" case, before is the "<missing>" marker, so any written output differs from
        // it.
        EXPECT_NE(Read(c.output), before) << c.what;
    }
}

// Inputs that aren't regular files each give status 1 and exactly one line of Russian on standard
// error, without touching "out". The cases are a folder named as input, a folder given as standard
// input, a character device, a missing file and an empty name.
TEST_F(ConvertProgramTest, InputThatIsNoFileIsRefusedInRussian) {
    Write("in", "text");
    Write("out", "precious");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char* what;
        QString input;
        QString standardInput;
        const char* message;
    } cases[] = {
        {"a folder", Path("folder"), {}, "не удалось открыть файл"},
        {"a folder on standard input", "-", Path("folder"), "ошибка чтения стандартного ввода"},
        {"a device", "/dev/zero", {}, "это устройство, а не файл"},
        {"a missing file", Path("missing"), {}, "нет такого файла"},
        {"an empty name", "", {}, "не указано имя входного файла"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram({"--from", "win", "--to", "dos", c.input, Path("out")},
                                          {c.standardInput, {}, -1});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.said.contains(QString::fromUtf8(c.message))) << run.said.toStdString();
        EXPECT_EQ(run.said.count('\n'), 1) << c.what << ": " << run.said.toStdString();
        EXPECT_TRUE(ForeignWords(run.said).isEmpty()) << run.said.toStdString();
        EXPECT_EQ(Read("out"), "precious") << c.what;
    }
    // An empty output name is refused in the same way, with its own message.
    const ProgramRun noOutput = RunProgram({"--from", "win", "--to", "dos", Path("in"), ""});
    EXPECT_EQ(noOutput.exitCode, 1);
    EXPECT_TRUE(noOutput.said.contains("не указано имя выходного файла"))
        << noOutput.said.toStdString();
    EXPECT_TRUE(ForeignWords(noOutput.said).isEmpty()) << noOutput.said.toStdString();
}

// Outputs that aren't regular files receive the converted bytes directly. /dev/null must still be
// the same character device with the same inode, and the FIFO and the socket must keep their file
// types.
TEST_F(ConvertProgramTest, DeviceFifoAndSocketOutputsAreWrittenAsTheyAre) {
    Write("in", "\xF0\xD2\xC9\xD7\xC5\xD4\n"); // Привет in KOI-8R
    const QByteArray expected("\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    const QStringList args{"--from", "koi", "--to", "win", Path("in")};

    struct stat before, after;
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    EXPECT_EQ(RunProgram(args + QStringList{"/dev/null"}).exitCode, 0);
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    QByteArray fromFifo;
    // Opening a FIFO for writing blocks until a reader opens it. The reader therefore runs in its
    // own thread, started before the program, and it collects everything until the program closes
    // its end.
    std::thread reader([&] {
        QFile f(Path("fifo"));
        if (f.open(QIODevice::ReadOnly)) fromFifo = f.readAll();
    });
    const ProgramRun intoFifo = RunProgram(args + QStringList{Path("fifo")});
    reader.join();
    EXPECT_EQ(intoFifo.exitCode, 0) << intoFifo.said.toStdString();
    EXPECT_EQ(fromFifo, expected);
    ASSERT_EQ(::lstat(QFile::encodeName(Path("fifo")).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));

    // The listener is bound to a socket path in the folder, and the program's output must arrive
    // on it exactly.
    SocketListener listener(Path("sock"));
    ASSERT_TRUE(listener.Bound());
    const ProgramRun intoSocket = RunProgram(args + QStringList{Path("sock")});
    EXPECT_EQ(intoSocket.exitCode, 0) << intoSocket.said.toStdString();
    EXPECT_EQ(listener.Received(), expected);
    ASSERT_EQ(::lstat(QFile::encodeName(Path("sock")).constData(), &after), 0);
    EXPECT_TRUE(S_ISSOCK(after.st_mode));

    // Standard output is a pipe here.
    const ProgramRun toStdout = RunProgram(args + QStringList{"/dev/stdout"});
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.said.toStdString();
    EXPECT_EQ(toStdout.out, expected);
}

// Converting over a file owned by another user and group must keep the owner, group and permission
// bits. Masking with 07777 also covers the setuid, setgid and sticky bits.
TEST_F(ConvertProgramTest, OutputKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Write("in", "text");
    Write("out", "old");
    const QByteArray out = QFile::encodeName(Path("out"));
    // The owner and group are set as plain numbers; they don't need to belong to existing
    // accounts.
    ASSERT_EQ(::chown(out.constData(), 42420, 42430), 0);
    ASSERT_EQ(::chmod(out.constData(), 0640), 0);
    const ProgramRun run = RunProgram({"--from", "win", "--to", "koi", Path("in"), Path("out")});
    EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(out.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(42420));
    EXPECT_EQ(st.st_gid, gid_t(42430));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(Read("out"), "text");
}

} // namespace
