// File names as their bytes: the escapes of bytes that are not UTF-8, and files reached by them.
#include "platform/file_by_name.h"
#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Copies the UTF-16 units one for one, so the lone surrogates the tests need end up in the QString
// as written.
QString Units(std::u16string_view units) {
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

// Prints each unit as four hex digits, so a failed comparison shows the surrogates themselves
// instead of unprintable text.
QString Hex(const QString& name) {
    QString out;
    for (QChar c : name) out += QString("%1 ").arg(c.unicode(), 4, 16, QChar(u'0'));
    return out;
}

// Each byte string, the name it becomes, and back.
TEST(FileNameTest, EveryByteStringHasOneNameAndComesBack) {
    // Well-formed UTF-8 decodes as usual, pairs included. Every other byte becomes the unit U+DC00
    // plus the byte, so "a\x80" gives 'a' then U+DC80, and an overlong or cut-off sequence is
    // escaped byte by byte.
    const struct {
        const char* what;
        QByteArray bytes;
        std::u16string_view name;
    } cases[] = {
        {"ASCII", "notes.txt", u"notes.txt"},
        {"empty", "", u""},
        {"Cyrillic in UTF-8", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.txt",
         u"Привет.txt"},
        {"Windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2.txt",
         u"\xdccf\xdcf0\xdce8\xdce2\xdce5\xdcf2.txt"},
        {"a lone 0x80", "a\x80", u"a\xdc80"},
        {"a lone 0xFF", "\xff", u"\xdcff"},
        {"a lone continuation after a letter", "\xd0\x9f\x80", u"П\xdc80"},
        {"UTF-8 cut short at the end", "a\xd0", u"a\xdcd0"},
        {"three bytes cut after two", "\xe2\x82 x", u"\xdce2\xdc82 x"},
        {"four bytes cut after three", "\xf0\x9f\x92", u"\xdcf0\xdc9f\xdc92"},
        {"overlong slash", "\xc0\xaf", u"\xdcc0\xdcaf"},
        {"overlong NUL-free three bytes", "\xe0\x80\xaf", u"\xdce0\xdc80\xdcaf"},
        {"overlong four bytes", "\xf0\x80\x80\xaf", u"\xdcf0\xdc80\xdc80\xdcaf"},
        {"U+DC80 written as if it were a character", "\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},
        {"a high surrogate written out", "\xed\xa0\x80", u"\xdced\xdca0\xdc80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},
        {"the last character", "\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},
        {"a character beyond 16 bits", "\xf0\x9f\x92\x80", u"\xd83d\xdc80"},
        {"U+FFFD itself", "\xef\xbf\xbd", u"\xfffd"},
        {"bytes that never start anything", "\xf5\xf8\xfe", u"\xdcf5\xdcf8\xdcfe"},
        {"1251 bytes that happen to be UTF-8", "\xd0\xb0\xcf", u"а\xdccf"},
    };
    for (const auto& c : cases) {
        const QString name = NameFromBytes(c.bytes);
        EXPECT_EQ(Hex(name), Hex(Units(c.name))) << c.what;
        // Each name must turn back into exactly the bytes it came from.
        EXPECT_EQ(NameBytes(name), c.bytes) << c.what;
        // Well-formed UTF-8 is what Qt makes of it.
        if (!HasEscapedBytes(name)) {
            EXPECT_EQ(name, QFile::decodeName(c.bytes)) << c.what;
        }
    }
}

// No two byte strings share a name: all of one and two bytes, and many longer ones.
TEST(FileNameTest, TheMappingIsOneToOne) {
    QSet<QString> names;
    QList<QByteArray> all;
    // Every string of one or two bytes from 1 to 255; zero is left out because no file name can
    // hold it.
    for (int a = 1; a < 256; ++a) {
        all << QByteArray(1, char(a));
        for (int b = 1; b < 256; ++b) all << QByteArray({char(a), char(b)});
    }
    // A fixed seed of 12 makes every run draw the same strings.
    QRandomGenerator random(12);
    for (int n = 0; n < 200000; ++n) {
        QByteArray bytes(3 + random.bounded(3), '\0');
        // Only bytes from 0x80 up. In half the strings the first byte is 0xE0 or above, so three-
        // and four-byte lead bytes are met with every kind of continuation.
        for (char& b : bytes) b = char(0x80 + random.bounded(0x80)); // the bytes that matter
        if (random.bounded(2)) bytes[0] = char(0xe0 + random.bounded(0x20));
        all << bytes;
    }
    for (const QByteArray& bytes : all) {
        const QString name = NameFromBytes(bytes);
        ASSERT_EQ(NameBytes(name), bytes) << bytes.toHex().constData();
        names.insert(name);
    }
    QSet<QByteArray> distinct(all.begin(), all.end());
    // Equal counts of names and distinct byte strings mean no two strings collided on one name.
    EXPECT_EQ(names.size(), distinct.size());
}

TEST(FileNameTest, EscapesAreToldFromPairedSurrogates) {
    EXPECT_TRUE(HasEscapedBytes(NameFromBytes("\xcf\xf0.txt")));
    EXPECT_TRUE(HasEscapedBytes(NameFromBytes("x\x80")));
    EXPECT_FALSE(HasEscapedBytes(NameFromBytes("\xd0\x9f.txt")));
    // The pair for U+1F480 ends in DC80, the escape of byte 0x80, so a low surrogate that follows
    // a high one must not count as an escape.
    EXPECT_FALSE(HasEscapedBytes(NameFromBytes("\xf0\x9f\x92\x80"))) << "U+1F480 ends in DC80";
}

// A character no name carries is written as U+FFFD, never as a byte a name could mean.
TEST(FileNameTest, SurrogatesNoNameCarriesBecomeTheReplacementCharacter) {
    // A lone high surrogate can never come from a name, so it is written as EF BF BD.
    EXPECT_EQ(NameBytes(Units(u"a\xd800")), "a\xef\xbf\xbd");
    // U+DC41 would be the escape of 0x41, but ASCII bytes are never escaped, so no name can carry
    // it.
    EXPECT_EQ(NameBytes(Units(u"\xdc41")), "\xef\xbf\xbd"); // ASCII is never escaped
    // DFFF lies outside the escape range U+DC80 to U+DCFF.
    EXPECT_EQ(NameBytes(Units(u"\xdfff")), "\xef\xbf\xbd");
}

TEST(FileNameTest, PathsAreWorkedOnAsStrings) {
    // Two escaped bytes, kept in the paths to show that escapes pass through untouched.
    const QString cp = Units(u"\xdccf\xdcf0");
    EXPECT_EQ(DirectoryOf("/a/" + cp + "/b.txt"), "/a/" + cp);
    EXPECT_EQ(DirectoryOf("/" + cp), "/");
    EXPECT_EQ(DirectoryOf(cp), ".");
    EXPECT_EQ(LastPartOf("/a/" + cp), cp);
    // A relative name is joined to the base and its "." and ".." parts are removed.
    EXPECT_EQ(AbsoluteName(cp + "/../x/./" + cp, "/home/" + cp), "/home/" + cp + "/x/" + cp);
    // Doubled and trailing slashes are dropped, and an absolute name ignores the base.
    EXPECT_EQ(AbsoluteName("/t//" + cp + "/", "/ignored"), "/t/" + cp);
    const char* argv[] = {"quorvane", "\xcf\xf0.txt", "plain"};
    // argv[0] is left out, and the raw bytes are escaped exactly as NameFromBytes does it.
    EXPECT_EQ(ArgumentsFromBytes(3, argv), QStringList({cp + ".txt", "plain"}));
}

// A file whose name is in Windows-1251, made with its raw bytes, is found, read, listed and
// removed by its name.
TEST(FileByNameTest, AFileNamedInWindows1251IsReachedByItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xcf\xf0\xe8\xe2\xe5\xf2.txt";
    // The file is created from raw bytes with O_EXCL, so a name left over from before fails the
    // test instead of being reused.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "text", 4), 4);
    ::close(fd);
    const QString name = NameFromBytes(bytes);
    ASSERT_FALSE(QFile::exists(name)) << "Qt itself cannot reach it, or the test shows nothing";

    const FileStatus status = StatusOf(name);
    EXPECT_TRUE(status.exists);
    EXPECT_TRUE(status.regular);
    EXPECT_EQ(status.size, 4);
    EXPECT_TRUE(status.modified.isValid());
    EXPECT_TRUE(StatusOf(dir.path()).directory);
    // A failed lookup reports its errno in the error field.
    EXPECT_EQ(StatusOf(name + "x").error, ENOENT);

    QFile file;
    ASSERT_TRUE(OpenByName(file, name, QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "text");
    file.close();
    QFile rewritten;
    // Opening for writing truncates, so three bytes take the place of the four.
    ASSERT_TRUE(OpenByName(rewritten, name, QIODevice::WriteOnly));
    rewritten.write("new");
    rewritten.close();
    EXPECT_EQ(StatusOf(name).size, 3);

    // Listing returns the escaped name, which matches the last part of the path.
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{LastPartOf(name)});
    EXPECT_TRUE(RemoveByName(name));
    EXPECT_FALSE(StatusOf(name).exists);
    EXPECT_TRUE(EntriesOf(dir.path()).isEmpty());
    QFile missing;
    EXPECT_FALSE(OpenByName(missing, name, QIODevice::ReadOnly));
}

} // namespace
