// Other windows: the list the "Окно" menu shows, and real copies of the program finding,
// activating and closing each other.
#include "support/private_home.h"
#include "window_copies.h"

#include "codepage/sysbib.h"
#include "platform/peer_listener.h"
#include "platform/peer_query.h"
#include "platform/peer_socket.h"
#include "view/window_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

PeerCopy Answering(qint64 handle, const QString& caption, const QString& className = "TfmView",
                   quint32 marker = WindowMarker) {
    return {QString("/run/win-%1").arg(handle), {className, marker, handle, caption}};
}

QStringList Captions(const std::vector<WindowEntry>& windows) {
    QStringList captions;
    for (const WindowEntry& w : windows) captions << w.caption;
    return captions;
}

TEST(WindowListTest, MenuCaptions) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Ввод текста", "Ввод текста"},
        {"Файл /home/u/a.txt", "Файл a.txt"},
        {"Файл /home/u/My Texts/a b.txt", "Файл a b.txt"},
        {"Файл /a.txt", "Файл a.txt"},
        {"Минуточку... загрузка текста", "Минуточку... загрузка текста"},
        {"Файл /home/u/dir/", "Файл "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowMenuCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown))
            << c.caption;
}

TEST(WindowListTest, OnlyTheProgramsWindowsByHandle) {
    const std::vector<WindowEntry> windows =
        ProgramWindows({Answering(300, "Файл /t/c.txt"), Answering(100, "Ввод текста"),
                        Answering(50, "x", "TfmViewer"), Answering(60, "y", "tfmview"),
                        Answering(70, "z", "TfmView", WindowMarker + 1),
                        Answering(200, "Минуточку... загрузка текста")});
    EXPECT_EQ(Captions(windows),
              (QStringList{"Ввод текста", "Минуточку... загрузка текста", "Файл c.txt"}));
    std::vector<qint64> handles;
    for (const WindowEntry& w : windows) handles.push_back(w.handle);
    EXPECT_EQ(handles, (std::vector<qint64>{100, 200, 300}));
    EXPECT_EQ(windows.front().socket, "/run/win-100");
}

TEST(WindowListTest, WhichWindowComesForwardWhenOneCloses) {
    const std::vector<WindowEntry> three =
        ProgramWindows({Answering(10, "a"), Answering(20, "b"), Answering(30, "c")});
    const std::vector<WindowEntry> one = ProgramWindows({Answering(10, "a")});
    const struct {
        const std::vector<WindowEntry>* windows;
        qint64 closing;
        qint64 forward; // 0: none
    } cases[] = {{&three, 10, 20}, {&three, 20, 10}, {&three, 30, 10},
                 {&three, 99, 10}, {&one, 10, 0},    {&one, 99, 0}};
    for (const auto& c : cases) {
        const WindowEntry* forward = WindowAfterClosing(*c.windows, c.closing);
        EXPECT_EQ(forward ? forward->handle : 0, c.forward) << c.closing;
    }
}

// Real copies of the program in a home of their own.
class CopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        folder = TempDirectory();
        ASSERT_FALSE(folder.isEmpty());
    }
    void TearDown() override {
        // Copies started by copies (new windows) are closed through their sockets.
        for (const PeerCopy& copy : DescribeCopies(folder, 2s))
            SendPeerRequest(copy.path, PeerRequest::Close, 1s);
        for (int i = 0; i < 50 && !DescribeCopies(folder, 1s).empty(); ++i) QThread::msleep(100);
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The copies in the order the menu lists them (by handle).
    static std::vector<WindowCopy*> Listed(const std::vector<std::unique_ptr<WindowCopy>>& all) {
        std::vector<WindowCopy*> listed;
        for (const auto& c : all) listed.push_back(c.get());
        std::sort(listed.begin(), listed.end(),
                  [](WindowCopy* a, WindowCopy* b) { return a->Pid() < b->Pid(); });
        return listed;
    }
    bool Exists(const QString& name) const {
        struct stat st;
        return ::lstat(QFile::encodeName(folder + name).constData(), &st) == 0;
    }

    PrivateHome home;
    QString folder;
};

TEST_F(CopiesTest, ThreeWindowsListThemselvesAlikeEachCheckingItsOwn) {
    const QString file = Write("texts/a.txt", "text\r\n");
    std::vector<std::unique_ptr<WindowCopy>> copies;
    copies.push_back(std::make_unique<WindowCopy>());
    copies.push_back(std::make_unique<WindowCopy>(QStringList{file}));
    copies.push_back(std::make_unique<WindowCopy>());
    for (const auto& c : copies) ASSERT_TRUE(c->Listening());
    const std::vector<WindowCopy*> listed = Listed(copies);

    QStringList expected;
    for (WindowCopy* c : listed) expected << (c == copies[1].get() ? "Файл a.txt" : "Ввод текста");
    for (WindowCopy* c : listed) {
        QStringList shown = c->Menu();
        ASSERT_EQ(shown.size(), 3) << shown.join(" | ").toStdString();
        QStringList captions;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool own = listed[size_t(i)] == c;
            EXPECT_EQ(shown[i].left(2), own ? "1 " : "0 ") << "item " << i;
            captions << shown[i].mid(2);
        }
        EXPECT_EQ(captions, expected);
    }
}

TEST_F(CopiesTest, ClosingAWindowBringsTheFirstListedOrTheSecondForward) {
    const struct {
        int closing;
        int forward;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<WindowCopy>> copies;
        for (int i = 0; i < 3; ++i) copies.push_back(std::make_unique<WindowCopy>());
        const std::vector<WindowCopy*> listed = Listed(copies);
        WindowCopy* closing = listed[size_t(c.closing)];
        closing->Do("answer no");
        closing->Do("type edited");
        closing->Do("close-window");
        ASSERT_TRUE(closing->Ends()) << c.closing;
        EXPECT_TRUE(closing->Said("asked Текст был изменен. Сохранить изменения ?"));
        EXPECT_FALSE(Exists(PeerSocketName(closing->Pid()))) << "its socket went with it";

        WindowCopy* forward = listed[size_t(c.forward)];
        forward->WaitFor("activated");
        for (WindowCopy* other : listed) {
            if (other == closing) continue;
            EXPECT_EQ(other->Menu().size(), 2);
            if (other != forward) {
                EXPECT_FALSE(other->Said("activated")) << c.closing;
            }
        }
    }
}

TEST_F(CopiesTest, EscClosesLikeTheMenuItem) {
    WindowCopy first, second;
    WindowCopy& closing = first.Pid() < second.Pid() ? first : second;
    WindowCopy& other = &closing == &first ? second : first;
    closing.Do("esc");
    ASSERT_TRUE(closing.Ends());
    other.WaitFor("activated");
}

TEST_F(CopiesTest, ChoosingAWindowBringsItForward) {
    std::vector<std::unique_ptr<WindowCopy>> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(std::make_unique<WindowCopy>());
    const std::vector<WindowCopy*> listed = Listed(copies);
    listed[0]->Do("choose 2");
    listed[2]->WaitFor("activated");
    listed[0]->Do("choose 0");
    listed[0]->WaitFor("activated");
    EXPECT_FALSE(listed[1]->Said("activated"));
}

TEST_F(CopiesTest, ExitClosesTheOthersExceptOneThatAnswersCancel) {
    WindowCopy exiting, refusing, plain;
    // Each has a temporary copy of its unnamed text (made by a code page switch).
    QStringList temps;
    for (WindowCopy* c : {&exiting, &refusing, &plain}) {
        c->Do("type текст");
        c->Do("code 1");
        temps << c->Do("temp").value(0).mid(5);
        ASSERT_TRUE(QFileInfo::exists(temps.back())) << temps.back().toStdString();
    }
    exiting.Do("type правка");
    exiting.Do("answer no");
    refusing.Do("type правка");
    refusing.Do("answer cancel");
    plain.Do("answer no");

    exiting.Do("exit");
    EXPECT_TRUE(exiting.Ends());
    EXPECT_TRUE(plain.Ends());
    refusing.WaitFor("asked Текст был изменен. Сохранить изменения ?");
    EXPECT_TRUE(refusing.Running()) << "it answered Отказ";
    EXPECT_EQ(refusing.Menu(), QStringList{"1 Ввод текста"});
    EXPECT_TRUE(exiting.Said("asked Текст был изменен. Сохранить изменения ?"));
    EXPECT_FALSE(QFileInfo::exists(temps[0])) << "the window that closed took its copy";
    EXPECT_TRUE(QFileInfo::exists(temps[1])) << "the window that stays keeps its copy";
    EXPECT_FALSE(QFileInfo::exists(temps[2]));
}

TEST_F(CopiesTest, NewWindowsStartWithANameKeptWhole) {
    const QString file = Write("My Texts/a b.txt", "text");
    WindowCopy first;
    first.Do("file " + file);
    first.Do("open-new");
    first.Do("ctrl-w");
    first.Do("new");
    QStringList shown;
    for (int i = 0; i < 100 && shown.size() < 4; ++i) {
        QThread::msleep(100);
        shown = first.Menu();
    }
    shown.removeAll("1 Ввод текста");
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QStringList{"0 Ввод текста", "0 Ввод текста", "0 Файл a b.txt"}));
}

TEST_F(CopiesTest, ADeadCopysSocketIsRemovedAFileAtTheNameIsLeft) {
    WindowCopy live, dead;
    const QString deadSocket = PeerSocketName(dead.Pid());
    dead.Kill();
    ASSERT_TRUE(Exists(deadSocket)) << "killed, it could not take its socket away";
    QFile planted(folder + "win-1");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();

    EXPECT_EQ(live.Menu(), QStringList{"1 Ввод текста"});
    EXPECT_FALSE(Exists(deadSocket));
    EXPECT_TRUE(Exists("win-1")) << "not a socket: neither asked nor removed";
}

TEST_F(CopiesTest, ASocketOfAnotherUserIsNeverListed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a socket to another user";
    WindowCopy live;
    // It answers as a window of the program would, but belongs to somebody else.
    PeerListener planted(folder + "win-2", {"TfmView", WindowMarker, 2, "Файл /x/planted.txt"}, {});
    ASSERT_TRUE(planted.Listening());
    ASSERT_EQ(::lchown(QFile::encodeName(folder + "win-2").constData(), 65534, 65534), 0);
    EXPECT_EQ(live.Menu(), QStringList{"1 Ввод текста"});
    EXPECT_TRUE(Exists("win-2"));
}

} // namespace
