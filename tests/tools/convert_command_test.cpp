#include "tools/convert_command.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Runs the command in-process; returns its status and keeps what it said.
    int Run(const QStringList& args) {
        std::FILE* err = std::tmpfile();
        const int status = RunConvertCommand(args, stdin, stdout, err);
        std::rewind(err);
        char buffer[4096] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, err);
        std::fclose(err);
        said = QString::fromUtf8(buffer, qsizetype(n));
        return status;
    }

    QTemporaryDir dir;
    QString said;
};

TEST_F(ConvertCommandTest, ReencodesBetweenEveryPairOfCodePages) {
    // "Ёлка ёж\r\n" in each code page.
    const QByteArray bytes[] = {"\xF0\xAB\xAA\xA0 \xF1\xA6\r\n", "\xA8\xEB\xEA\xE0 \xB8\xE6\r\n",
                                "\xB3\xCC\xCB\xC1 \xA3\xD6\r\n", "\xDD\xEB\xEA\xE0 \xDE\xE6\r\n",
                                "\xA1\xDB\xDA\xD0 \xF1\xD6\r\n"};
    const char* names[] = {"dos", "win", "koi", "mac", "iso"};
    for (int from = 0; from < 5; ++from) {
        Write("in", bytes[from]);
        for (int to = 0; to < 5; ++to) {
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

TEST_F(ConvertCommandTest, NormalisesLineBreaksAsTheWindowSaves) {
    Write("in", "a\nb\rc\r\nd\n");
    ASSERT_EQ(Run({"--from", "win", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
}

TEST_F(ConvertCommandTest, PseudographicsOption) {
    Write("in", "\xC9\xCD\xBB");
    ASSERT_EQ(Run({"--pdos", "--from", "dos", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("+=+"));
    ASSERT_EQ(Run({"--from", "dos", "--to", "win", Path("in"), Path("out")}), 0);
    EXPECT_EQ(Read("out"), QByteArray("\xC9\xCD\xBB"));
}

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

TEST_F(ConvertCommandTest, UnwritableFolderLeavesNoFile) {
    QDir(dir.path()).mkdir("locked");
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Write("in", "text");
    const int status = Run({"--from", "win", "--to", "dos", Path("in"), Path("locked/out")});
    QFile probe(Path("locked/probe"));
    if (probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(QDir(Path("locked")).isEmpty());
}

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
    ASSERT_EQ(Run({"--from", "rtf", "--to", "koi", Path("out.rtf"), Path("back")}), 0);
    EXPECT_EQ(Read("back"), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\r\n\xCD\xC9\xD2"));
    // A file that is not RTF reads as plain text of the display code page.
    ASSERT_EQ(Run({"--from", "rtf", "--to", "dos", Path("in"), Path("plain")}), 0);
    EXPECT_EQ(Read("plain"), QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2\r\n\xAC\xA8\xE0"));
}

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

TEST(ConvertCommandProgram, UsageErrorGoesToStandardError) {
    QProcess p;
    p.start(QUORVANE_CONVERT_BIN, {"--bogus"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Использование"));
}

} // namespace
