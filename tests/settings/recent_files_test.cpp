// The recent-files list keeps names as the bytes they are across a store write and read.
#include "platform/file_name.h"
#include "settings/recent_files.h"
#include "support/private_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    QByteArray StoreBytes() const {
        QFile f(home.filePath("config/quorvane/user.reg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file made under its raw bytes; its name.
    QString MakeFile(const QByteArray& name) {
        const QByteArray path = QFile::encodeName(home.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
        EXPECT_GE(fd, 0);
        ::close(fd);
        return NameFromBytes(path);
    }

    PrivateHome home;
};

TEST_F(RecentFilesTest, ANameInWindows1251KeepsItsBytesAcrossTheStore) {
    const QString cp1251 = MakeFile("\xcf\xf0\xe8\xe2\xe5\xf2.txt");
    const QString utf8 = MakeFile("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.txt");
    RecentFiles writer;
    writer.Save({cp1251, 1, 7});
    writer.Load(); // as the window does after every recording
    writer.Save({utf8, 2, 3});

    const QByteArray store = StoreBytes();
    EXPECT_TRUE(store.isValidUtf8()) << "the store stays UTF-8";
    EXPECT_TRUE(store.contains("\\xcf\\xf0\\xe8\\xe2\\xe5\\xf2.txt")) << store.constData();

    RecentFiles reader; // as after a restart
    reader.Load();
    EXPECT_EQ(reader.Slot(1).name, utf8);
    EXPECT_EQ(reader.Slot(2).name, cp1251);
    EXPECT_EQ(NameBytes(reader.Slot(2).name),
              QFile::encodeName(home.path()) + "/\xcf\xf0\xe8\xe2\xe5\xf2.txt");
    EXPECT_EQ(reader.Slot(2).code, 1);
    EXPECT_EQ(reader.Slot(2).caret, 7);

    // Written again by the reader, the bytes are still the same.
    reader.Save({utf8, 2, 4});
    RecentFiles again;
    again.Load();
    EXPECT_EQ(again.Slot(2).name, cp1251);
}

// A store edited in an old editor names the file in Windows-1251 bytes; the entry is that file.
TEST_F(RecentFilesTest, AnOldStoresNameInWindows1251IsTheFileOfThoseBytes) {
    const QString file = MakeFile("\xef\xe8\xf1\xfc\xec\xee.txt"); // письмо.txt
    QDir().mkpath(home.filePath("config/quorvane"));
    QFile store(home.filePath("config/quorvane/user.reg"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("REGEDIT4\n\n[Software\\Brenmoor\\Tamsel\\Files]\n\"File1\"=\"" + NameBytes(file) +
                "\"\n\"File2\"=\"/nowhere/\xef.txt\"\n");
    store.close();
    RecentFiles recent;
    recent.Load();
    EXPECT_EQ(recent.Slot(1).name, file);
    EXPECT_EQ(recent.Slot(2).name, QString::fromUtf16(u"/nowhere/п.txt")) << "no file: as read";
}

} // namespace
