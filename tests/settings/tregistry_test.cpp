/*
 * These tests drive TRegistry, a registry-like settings store kept as text files in each test's
 * private home, and check what a later TRegistry object reads back: typed values, key paths,
 * case-blind names, the order of value names, exact double bits, string escaping, deletion and
 * separate roots. Further cases damage the store with garbled lines, bytes that are not UTF-8,
 * truncation, a read-only folder or a file in place of the folder. In each of these cases reading
 * goes on, and where damage is found the damaged bytes are kept in a copy and the file is
 * rewritten whole. Two cases run a writer program as child processes to check concurrent writers
 * and a writer killed mid-write. The StoredValues cases cover the style-string and colour helpers.
 */
#include "codepage/cp1251.h"
#include "settings/reg_format.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"
#include "support/private_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A leading backslash makes a path start at the root; without one, OpenKey goes from the open key,
// as OpenKeyPathsAndTheOpenKey shows.
const QString kOptions = "\\Software\\Brenmoor\\Tamsel\\Options";

// PrivateHome points XDG_CONFIG_HOME at its own fresh folder, so the store's files appear under
// config/quorvane there and every test starts with nothing stored.
class RegistryTest : public ::testing::Test {
protected:
    // If the temporary home could not be made, the test stops here instead of touching the real
    // settings.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // This is the file behind the default root; TwoRootsTwoFiles shows that ClassesRoot uses
    // classes.reg beside it.
    QString UserFile() const { return home.filePath("config/quorvane/user.reg"); }
    // A file that cannot be opened gives an empty array, so a missing file and an empty file
    // compare the same here.
    QByteArray FileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The parent folders are made first; the same call plants damaged stores and, in
    // StoreThatCannotBeWrittenRaisesTheWriteError, a plain file where the store's folder belongs.
    void PutFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // These are the copies the store sets aside when it finds damage; tests count them and compare
    // their bytes with what was planted.
    QStringList DamagedCopies() const {
        return QDir(home.filePath("config/quorvane"))
            .entryList({"user.reg.damaged-*"}, QDir::Files);
    }
    // Runs `body` and returns the message of the store error it raised.
    template <typename F>
    QString ErrorOf(F body) {
        try {
            body();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        // A sentinel that is never a real message, so a call that throws nothing fails the
        // comparison with readable text.
        return "<no error>";
    }

    PrivateHome home;
};

// The first object is destroyed at the end of its block before the second one opens the key, so
// the reads check what was stored, not one object's view. The empty name is the key's default
// value.
TEST_F(RegistryTest, WrittenValuesAreReadByTheNextOperation) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteString("Font", "Courier New");
        reg.WriteInteger("Size", 9);
        reg.WriteInteger("Color", 0xA00000);
        reg.WriteFloat("MarginLeft", 20.5);
        reg.WriteString("", QString::fromUtf16(u"по умолчанию"));
        reg.CloseKey();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadString("Font"), "Courier New");
    EXPECT_EQ(reg.ReadInteger("Size"), 9);
    EXPECT_EQ(reg.ReadInteger("Color"), 0xA00000);
    EXPECT_EQ(reg.ReadFloat("MarginLeft"), 20.5);
    EXPECT_EQ(reg.ReadString(""), QString::fromUtf16(u"по умолчанию"));
    EXPECT_TRUE(reg.ValueExists(""));
}

// Expected layout: a REGEDIT4 header, then a section for every ancestor key even when it has no
// values, and each value in the order written. Dwords are eight hex digits of two's complement, so
// -1 becomes ffffffff. A float is its eight double bytes, low byte first: 1.0 is
// 0x3ff0000000000000, written 00,…,f0,3f. The default value is written as @, and text is UTF-8.
// The block has no CloseKey, so destroying the object is enough to write the file.
TEST_F(RegistryTest, TheFileIsTheReadableRegForm) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteString("Font", "Courier \"New\"");
        reg.WriteInteger("Size", 9);
        reg.WriteInteger("Neg", -1);
        reg.WriteFloat("MarginLeft", 1.0);
        reg.WriteString("", QString::fromUtf16(u"Ёж"));
    }
    EXPECT_EQ(QString::fromUtf8(FileBytes(UserFile())),
              QString::fromUtf16(u"REGEDIT4\n"
                                 u"\n[Software]\n"
                                 u"\n[Software\\Brenmoor]\n"
                                 u"\n[Software\\Brenmoor\\Tamsel]\n"
                                 u"\n[Software\\Brenmoor\\Tamsel\\Options]\n"
                                 u"\"Font\"=\"Courier \\\"New\\\"\"\n"
                                 u"\"Size\"=dword:00000009\n"
                                 u"\"Neg\"=dword:ffffffff\n"
                                 u"\"MarginLeft\"=hex:00,00,00,00,00,00,f0,3f\n"
                                 u"@=\"Ёж\"\n"));
}

TEST_F(RegistryTest, OpenKeyPathsAndTheOpenKey) {
    TRegistry reg;
    // On a fresh home no file exists yet, so opening without the create flag fails.
    EXPECT_FALSE(reg.OpenKey(kOptions, false)) << "nothing stored yet";
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brenmoor");
    ASSERT_TRUE(reg.OpenKey("Tamsel\\Files", true)) << "relative to the open key";
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brenmoor\\Tamsel\\Files");
    EXPECT_FALSE(reg.OpenKey("Nowhere", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brenmoor\\Tamsel\\Files") << "unchanged on failure";
    // Key lookup ignores case, and KeyExists does not move the open key.
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\brenmoor\\TAMSEL"));
    EXPECT_FALSE(reg.KeyExists("Nowhere"));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brenmoor\\Tamsel\\Files") << "KeyExists leaves it";
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    // With no key open, a path without a leading backslash is taken from the root.
    ASSERT_TRUE(reg.OpenKey("Software\\Brenmoor", false)) << "without an open key: from the root";
    reg.CreateKey("A\\B\\C");
    EXPECT_TRUE(reg.KeyExists("\\Software\\Brenmoor\\A\\B\\C"));
    EXPECT_TRUE(reg.HasSubKeys());
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\A\\B\\C", false));
    EXPECT_FALSE(reg.HasSubKeys());
}

// The key is created as .TXT and found again as .txt. CurrentPath reports the spelling asked for,
// while the value keeps its first spelling Content even after CONTENT replaces its data with b.
TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\.TXT", true));
    reg.WriteString("", "TXTfile");
    reg.WriteString("Content", "a");
    reg.WriteString("CONTENT", "b");
    ASSERT_TRUE(reg.OpenKey("\\.txt", false));
    EXPECT_EQ(reg.CurrentPath(), ".txt") << "the path as it was asked for";
    EXPECT_EQ(reg.ReadString("content"), "b");
    EXPECT_EQ(reg.GetValueNames(), QStringList({"", "Content"}));
}

// Replacing DOC keeps its place, but deleting ASC and writing it again puts it last: TXT, DOC,
// BAK, ME, ASC.
TEST_F(RegistryTest, ValueNamesInOrderOfCreation) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Types", true));
        for (const char* ext : {"TXT", "DOC", "ASC", "BAK", "ME"}) reg.WriteString(ext, "");
        reg.WriteString("DOC", "changed"); // replacing keeps the place
        EXPECT_TRUE(reg.DeleteValue("asc"));
        reg.WriteString("ASC", "");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Types", false));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"TXT", "DOC", "BAK", "ME", "ASC"}));
}

// Reads are typed. Reading a value as another type throws the type message, and a missing integer
// or float throws the get-data message; only ReadString gives an empty result for a missing name.
TEST_F(RegistryTest, ReadsOnlyWithTheTypeWritten) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, true));
    reg.WriteString("Text", "9");
    reg.WriteInteger("Number", 9);
    reg.WriteFloat("Double", 9.0);
    const struct {
        std::function<void()> read;
        QString message;
    } cases[] = {
        {[&] { reg.ReadInteger("Text"); }, "Недопустимый тип даты для 'Text'"},
        {[&] { reg.ReadFloat("Text"); }, "Недопустимый тип даты для 'Text'"},
        {[&] { reg.ReadString("Number"); }, "Недопустимый тип даты для 'Number'"},
        {[&] { reg.ReadFloat("Number"); }, "Недопустимый тип даты для 'Number'"},
        {[&] { reg.ReadString("Double"); }, "Недопустимый тип даты для 'Double'"},
        {[&] { reg.ReadInteger("Double"); }, "Недопустимый тип даты для 'Double'"},
        {[&] { reg.ReadInteger("Missing"); }, "Не удалось получить данные от 'Missing'"},
        {[&] { reg.ReadFloat("Missing"); }, "Не удалось получить данные от 'Missing'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
    EXPECT_EQ(reg.ReadString("Missing"), "") << "a missing string reads as empty";
}

// Hex data of four bytes, or of none, is refused by ReadFloat with the get-data message instead of
// being padded to a double.
TEST_F(RegistryTest, FloatMustBeExactlyEightBytes) {
    PutFile(UserFile(), "REGEDIT4\n\n[Software]\n\"Short\"=hex:00,00,f0,3f\n\"None\"=hex:\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(ErrorOf([&] { reg.ReadFloat("Short"); }), "Не удалось получить данные от 'Short'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadFloat("None"); }), "Не удалось получить данные от 'None'");
}

// memcmp compares the bits, because == would call -0.0 equal to 0.0 and any NaN unequal to itself;
// the subnormal 4.9e-324 and infinity must also survive unchanged.
TEST_F(RegistryTest, DoublesComeBackBitForBit) {
    const double values[] = {0.0,
                             -0.0,
                             1.0 / 3.0,
                             -1e308,
                             4.9e-324,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             25.4};
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Marges", true));
        for (size_t i = 0; i < std::size(values); ++i)
            reg.WriteFloat(QString("V%1").arg(i), values[i]);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Marges", false));
    for (size_t i = 0; i < std::size(values); ++i) {
        const double back = reg.ReadFloat(QString("V%1").arg(i));
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << i;
    }
}

// The texts include quotes, backslashes, line breaks, NUL and control characters, and lines that
// look like a section or a value line. Each must come back exactly, and rereading must not count
// the file as damaged.
TEST_F(RegistryTest, StringsWithAnyCharacters) {
    const QString texts[] = {
        QString::fromUtf16(u"Ёлка ёжик №5"),
        "quote \" and back\\slash \\\"",
        "two\r\nlines\n",
        "tab\there",
        QString("nul") + QChar(0) + "inside" + QChar(1) + QChar(0x7F),
        "",
        "   spaces   ",
        "[not a section]",
        "@=\"not a value\"",
        "\\x41",
    };
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Strings", true));
        for (size_t i = 0; i < std::size(texts); ++i)
            reg.WriteString(QString("S%1").arg(i), texts[i]);
        reg.WriteString("name with \"quotes\" = and \\", "x");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Strings", false));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(reg.ReadString(QString("S%1").arg(i)), texts[i]) << i;
    EXPECT_EQ(reg.ReadString("name with \"quotes\" = and \\"), "x");
    // No damaged copy means the store read its own escaping back without finding any fault.
    EXPECT_TRUE(DamagedCopies().isEmpty());
}

// DeleteValue matches names without case and returns false, not an error, when the value is
// missing. DeleteKey removes the whole subtree and leaves the parent key in place.
TEST_F(RegistryTest, DeletingValuesAndKeys) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", true));
    reg.WriteString("File1", "/a");
    EXPECT_TRUE(reg.DeleteValue("FILE1"));
    EXPECT_FALSE(reg.DeleteValue("File1")) << "missing: no error";
    EXPECT_FALSE(reg.ValueExists("File1"));
    reg.CreateKey("Deep\\Er");
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Brenmoor\\Tamsel\\Files"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Brenmoor\\Tamsel\\Files\\Deep\\Er"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\Brenmoor\\Tamsel\\Files")) << "missing: no error";
    reg.CloseKey();
    // A new object confirms that the deletion reached the file.
    TRegistry again;
    EXPECT_FALSE(again.KeyExists("\\Software\\Brenmoor\\Tamsel\\Files"));
    EXPECT_TRUE(again.KeyExists("\\Software\\Brenmoor\\Tamsel"));
}

// Changing the root closes the open key. ClassesRoot sees none of the user root's keys and writes
// classes.reg, while user.reg keeps only its own keys.
TEST_F(RegistryTest, TwoRootsTwoFiles) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    reg.SetRootKey(TRootKey::ClassesRoot);
    EXPECT_EQ(reg.CurrentPath(), "") << "changing the root closes the key";
    EXPECT_FALSE(reg.KeyExists("\\Software"));
    ASSERT_TRUE(reg.OpenKey("\\*\\shell\\Quorvane", true));
    reg.WriteString("", QString::fromUtf16(u"Загрузить в Quorvane"));
    reg.CloseKey();
    EXPECT_TRUE(
        FileBytes(home.filePath("config/quorvane/classes.reg")).contains("[*\\shell\\Quorvane]"));
    EXPECT_TRUE(FileBytes(UserFile()).contains("[Software]"));
    EXPECT_FALSE(FileBytes(UserFile()).contains("shell"));
}

TEST_F(RegistryTest, StoreThatCannotBeWrittenRaisesTheWriteError) {
    // With a plain file where the store's folder belongs, nothing can be created. OpenKey with
    // create returns false, CreateKey throws with the full path, and a write with no open key
    // throws the set-data message.
    PutFile(home.filePath("config/quorvane"), "a file where the folder should be");
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kOptions, true));
    EXPECT_EQ(ErrorOf([&] { reg.CreateKey(kOptions); }), "Не удалось создать ключ " + kOptions);
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger("Size", 9); }), "Не удалось присвоить данные в 'Size'")
        << "no open key";
    EXPECT_FALSE(reg.ValueExists("Size"));
}

// The file and its folder are made read-only; reads still work, a write throws, and the file's
// bytes stay as they were.
TEST_F(RegistryTest, ReadOnlyStoreIsReadButNotWritten) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteInteger("Size", 12);
    }
    const QByteArray before = FileBytes(UserFile());
    QFile::setPermissions(UserFile(), QFileDevice::ReadOwner);
    QFile::setPermissions(home.filePath("config/quorvane"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(home.filePath("config/quorvane/probe"));
    // If this user can still create a file here, as root can, the permissions prove nothing, so
    // the test is skipped.
    if (probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "this user writes into read-only folders";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadInteger("Size"), 12);
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger("Size", 9); }),
              "Не удалось присвоить данные в 'Size'");
    // Write permission goes back on the folder so that PrivateHome can remove the files when the
    // test ends.
    QFile::setPermissions(home.filePath("config/quorvane"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileBytes(UserFile()), before);
}

// The garbage line and a dword with non-hex digits are dropped and the rest loads. The damaged
// bytes are kept once in a copy, and user.reg is rewritten so that reg_format::Read no longer
// reports damage.
TEST_F(RegistryTest, GarbledLinesAreSkippedAndTheFileKeptAside) {
    const QByteArray damaged = "REGEDIT4\n\n[Software\\Brenmoor\\Tamsel\\Options]\n"
                               "\"Font\"=\"Arial\"\n"
                               "garbage line\n"
                               "\"Size\"=dword:zz\n"
                               "\"Wrap\"=dword:00000001\n";
    PutFile(UserFile(), damaged);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, false));
    EXPECT_EQ(reg.ReadString("Font"), "Arial");
    EXPECT_EQ(reg.ReadInteger("Wrap"), 1);
    EXPECT_FALSE(reg.ValueExists("Size"));
    const QStringList copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(FileBytes(home.filePath("config/quorvane/" + copies.first())), damaged);
    RegKey check;
    EXPECT_FALSE(reg_format::Read(FileBytes(UserFile()), check).Damaged()) << "repaired";
}

// What this process writes on standard error while it lives.
class StandardErrorCapture {
public:
    // stderr is flushed before dup2 so text already buffered goes to the real standard error and
    // not into the capture.
    StandardErrorCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
        std::fflush(stderr);
        ::dup2(fileno(file_), 2);
    }
    ~StandardErrorCapture() {
        Restore();
        std::fclose(file_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // The stream is put back first, so that later output is not captured and everything buffered
    // is flushed; then the file is read from its start.
    QString Said() {
        Restore();
        std::rewind(file_);
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            bytes.append(buffer, qsizetype(n));
        return QString::fromLocal8Bit(bytes);
    }

private:
    // saved_ set to -1 marks the stream as already put back, so Said and the destructor together
    // restore it only once.
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

// This re-encodes text to Windows-1251 bytes, so a read can be compared byte for byte with what
// was planted in the file.
QByteArray In1251(const QString& text) {
    QByteArray bytes;
    cp1251::AppendEncoded(bytes, text.constData(), text.size());
    return bytes;
}

// Windows-1251 and UTF-8 strings are mixed in one file, and each string is read by its own bytes:
// the Note line still reads as UTF-8.
TEST_F(RegistryTest, StoreWithBytesThatAreNotUtf8IsDamagedAndKeepsThem) {
    // Edited in an old editor: a face name and a recent file in Windows-1251 among UTF-8.
    const QByteArray font = "\xCA\xF3\xF0\xFC\xE5\xF0"; // Курьер
    const QByteArray file = "/home/\xE0\xF0\xF5\xE8\xE2/\xEF\xE8\xF1\xFC\xEC\xEE \x98.txt";
    const QByteArray damaged = "REGEDIT4\n\n[Software\\Brenmoor\\Tamsel\\Options]\n"
                               "\"Font\"=\"" +
                               font +
                               "\"\n"
                               "\"Size\"=dword:00000009\n"
                               "\n[Software\\Brenmoor\\Tamsel\\Files]\n"
                               "\"File1\"=\"" +
                               file +
                               "\"\n"
                               "\"Note\"=\"\xD0\x81\xD0\xB6 in UTF-8\"\n";
    PutFile(UserFile(), damaged);

    // Capture starts before the first reader, so it holds every damage message the store prints
    // during both reads.
    StandardErrorCapture standardError;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, false));
        EXPECT_EQ(reg.ReadString("Font"), QString::fromUtf16(u"Курьер"));
        EXPECT_EQ(In1251(reg.ReadString("Font")), font);
        EXPECT_EQ(reg.ReadInteger("Size"), 9);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
        EXPECT_EQ(In1251(reg.ReadString("File1")), file) << "the bytes of the name are kept";
        EXPECT_EQ(reg.ReadString("Note"), QString::fromUtf16(u"Ёж in UTF-8"));
    }
    { // A second reader finds a whole store and says nothing.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Files", false));
        EXPECT_EQ(In1251(reg.ReadString("File1")), file);
    }
    const QString said = standardError.Said();
    // Exactly one line, so the damage is reported once and not once for each bad string.
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("повреждён") && said.contains("UTF-8")) << said.toStdString();

    const QStringList copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(FileBytes(home.filePath("config/quorvane/" + copies.first())), damaged);
    const QByteArray repaired = FileBytes(UserFile());
    EXPECT_TRUE(repaired.isValidUtf8());
    RegKey check;
    EXPECT_FALSE(reg_format::Read(repaired, check).Damaged());
}

// Every prefix of a valid file is loaded, from the empty file up to one byte short of the whole.
TEST_F(RegistryTest, FileTruncatedAtEveryOffsetLoads) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteString("Font", QString::fromUtf16(u"Шрифт \"с кавычками\""));
        reg.WriteInteger("Size", 9);
        reg.WriteFloat("MarginLeft", 2.5);
        reg.WriteString("", "default");
    }
    const QByteArray whole = FileBytes(UserFile());
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        PutFile(UserFile(), whole.left(cut));
        // Copies from the previous round are removed so that each round starts with none.
        for (const QString& copy : DamagedCopies())
            QFile::remove(home.filePath("config/quorvane/" + copy));
        TRegistry reg;
        if (reg.OpenKey(kOptions, false)) {
            // Whatever survived is whole: a value is there with its full data or not at all.
            if (reg.ValueExists("Size")) {
                EXPECT_EQ(reg.ReadInteger("Size"), 9) << cut;
            }
            if (reg.ValueExists("Font")) {
                EXPECT_EQ(reg.ReadString("Font"), QString::fromUtf16(u"Шрифт \"с кавычками\""))
                    << cut;
            }
            if (reg.ValueExists("MarginLeft")) {
                EXPECT_EQ(reg.ReadFloat("MarginLeft"), 2.5) << cut;
            }
        }
        // After any truncation, creating the key and writing must still work, and a new object
        // must read the value back.
        ASSERT_TRUE(reg.OpenKey(kOptions, true)) << cut;
        reg.WriteInteger("After", 1); // and the store goes on working
        reg.CloseKey();
        TRegistry again;
        ASSERT_TRUE(again.OpenKey(kOptions, false));
        EXPECT_EQ(again.ReadInteger("After"), 1) << cut;
    }
}

// QUORVANE_REG_WRITER is a helper program set by the build, given a process number and a count.
// The test expects a value named P<p>_<i> holding i for each pair under the Test key, so all 8 ×
// 25 = 200 names must be present, with none lost between processes.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNothing) {
    constexpr int kProcesses = 8, kEach = 25;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int p = 0; p < kProcesses; ++p) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QUORVANE_REG_WRITER, {QString::number(p), QString::number(kEach)});
    }
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(60000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Test", false));
    EXPECT_EQ(reg.GetValueNames().size(), kProcesses * kEach);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(reg.ReadInteger(QString("P%1_%2").arg(p).arg(i)), i);
}

// The helper runs with arguments K and 0 and is killed 200 ms after its first output. The file
// must still parse whole, the earlier Font must survive, and a new write must finish.
TEST_F(RegistryTest, WriterKilledMidWriteLeavesAWholeFileAndNoLock) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOptions, true));
        reg.WriteString("Font", "Courier New");
    }
    QProcess writer;
    writer.start(QUORVANE_REG_WRITER, {"K", "0"});
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    QThread::msleep(200);
    writer.kill(); // SIGKILL, wherever it is
    ASSERT_TRUE(writer.waitForFinished(10000));

    RegKey check;
    EXPECT_FALSE(reg_format::Read(FileBytes(UserFile()), check).Damaged());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOptions, true));
    EXPECT_EQ(reg.ReadString("Font"), "Courier New");
    reg.WriteInteger("Size", 9);
    reg.CloseKey(); // would hang if the dead writer's lock were still held
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brenmoor\\Tamsel\\Test", false));
    // Names under the Test key show the killed writer had stored some values before it died.
    EXPECT_GT(reg.GetValueNames().size(), 0);
}

// StyleToStr writes three flags in the order bold, italic, underline, so strikeout leaves no mark:
// italic, underline and strikeout give 011. StrToStyle sets a flag only for a 1 in its position
// and ignores any character past the third, so 111111 gives 7 and x1y gives italic alone.
TEST(StoredValues, StyleStrings) {
    const struct {
        int style;
        QString text;
    } written[] = {{0, "000"},
                   {fsBold, "100"},
                   {fsBold | fsUnderline, "101"},
                   {fsItalic | fsUnderline | fsStrikeOut, "011"}};
    for (const auto& c : written) EXPECT_EQ(StyleToStr(c.style), c.text);
    const struct {
        QString text;
        int style;
    } read[] = {{"1", fsBold},     {"011", fsItalic | fsUnderline}, {"", 0}, {"111111", 7},
                {"x1y", fsItalic}, {"101", fsBold | fsUnderline}};
    for (const auto& c : read) EXPECT_EQ(StrToStyle(c.text), c.style) << c.text.toStdString();
}

// MakeTColor takes red, green and blue and packs red into the low byte and blue into the high one,
// so blue 0xA0 gives 0xA00000. For 0x123456, RedOf gives 0x56 and BlueOf gives 0x12.
TEST(StoredValues, ColoursInBlueGreenRedOrder) {
    EXPECT_EQ(MakeTColor(0xC0, 0xC0, 0xC0), 0xC0C0C0u);
    EXPECT_EQ(MakeTColor(0, 0, 0xA0), 0xA00000u) << "dark blue";
    EXPECT_EQ(RedOf(0x123456), 0x56);
    EXPECT_EQ(GreenOf(0x123456), 0x34);
    EXPECT_EQ(BlueOf(0x123456), 0x12);
}

} // namespace
