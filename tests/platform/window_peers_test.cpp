// Running copies reaching each other over their sockets, without any window: what is asked
// and answered, who is heard, what is passed over, what is removed and what is left alone.
#include "platform/peer_listener.h"
#include "platform/peer_query.h"
#include "platform/peer_socket.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// User and group id that the root-only tests give sockets to with lchown and that forked children
// switch to, so a socket or a client belongs to a user other than the test's own.
constexpr uid_t kNobody = 65534;

} // namespace

// Hook for gtest's printer, so a failing comparison shows a PeerDescription as class/marker/handle
// "caption" instead of raw bytes.
void PrintTo(const PeerDescription& d, std::ostream* out) {
    *out << d.className.toStdString() << '/' << d.marker << '/' << d.handle << " \""
         << d.caption.toStdString() << '"';
}

namespace {

// Builds a window's description with a fixed class name and marker, so listeners and expected
// values differ only by handle and caption, and equality compares like with like.
PeerDescription Window(qint64 handle, const QString& caption) {
    return {"TfmView", 0x4B525658, handle, caption};
}

// The descriptions that came back, by handle.
std::vector<PeerDescription> Described(const std::vector<PeerCopy>& copies) {
    std::vector<PeerDescription> seen;
    for (const PeerCopy& c : copies) seen.push_back(c.description);
    // Sorting by handle makes the result independent of the order in which DescribeCopies met the
    // sockets: answers from win-20 then win-10 still compare as {10, 20}.
    std::sort(seen.begin(), seen.end(), [](const PeerDescription& a, const PeerDescription& b) {
        return a.handle < b.handle;
    });
    return seen;
}

bool Exists(const QString& path) {
    struct stat st;
    // lstat looks at the directory entry itself, so a symlink counts as present even when it
    // dangles (win-5 below), and nothing is followed.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A raw client: connects, sends `bytes`, returns everything that comes back before the other
// end closes (or a second passes).
QByteArray Exchange(const QString& path, const QByteArray& bytes) {
    sockaddr_un address;
    // Failures come back as marker strings rather than aborting, so a setup failure shows up as a
    // mismatch in the caller's EXPECT_EQ.
    if (!FillSocketAddress(path, address)) return "no address";
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return "no connection";
    // recv gives up after 1.5 s without data, so a listener that keeps the connection open without
    // a word yields an empty result instead of hanging the test.
    timeval wait{1, 500000};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // The other end may close before all of it went: what matters is what comes back.
    if (!bytes.isEmpty()) ::send(fd.Get(), bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    QByteArray received;
    char buffer[4096];
    // The loop ends on end of stream (0), an error, or the timeout (-1). An empty result therefore
    // means the other end closed or stayed silent without answering.
    for (ssize_t n; (n = ::recv(fd.Get(), buffer, sizeof buffer, 0)) > 0;)
        received.append(buffer, n);
    return received;
}

// A socket bound at `path` by hand: listening (nobody accepts) or closed at once (left behind
// as by a copy that was killed).
UniqueFd BindBare(const QString& path, bool listening) {
    sockaddr_un address;
    if (!FillSocketAddress(path, address)) return {};
    // The UniqueFd owns the descriptor and closes it when it goes out of scope, while the bound
    // name stays on disk until someone unlinks it.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // With a backlog of 4, connects succeed into the queue though nothing ever accepts, so a
    // client meets a connected but silent peer. Without listen(), connect is refused, which is how
    // a socket left by a killed copy looks.
    if (listening && ::listen(fd.Get(), 4) != 0) return {};
    return fd;
}

class PeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh directory, and QTemporaryDir deletes it with everything left in
        // it when the fixture is destroyed.
        ASSERT_TRUE(dir.isValid());
        // Limited to owner read, write and search, so no other user can reach the sockets made in
        // it.
        ASSERT_TRUE(QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST(PeerProtocolTest, RequestLines) {
    // Only the three exact lowercase words parse. Capitals, a leading or trailing space, a
    // trailing CR, an appended word, an embedded NUL and a 5000-byte line all give nullopt. Lines
    // are passed without their newline.
    const struct {
        QByteArray line;
        std::optional<PeerRequest> request;
    } cases[] = {
        {"describe", PeerRequest::Describe},
        {"activate", PeerRequest::Activate},
        {"close", PeerRequest::Close},
        {"", std::nullopt},
        {"Describe", std::nullopt},
        {"close ", std::nullopt},
        {" close", std::nullopt},
        {"close\r", std::nullopt},
        {"closeall", std::nullopt},
        {QByteArray("clo\0se", 6), std::nullopt},
        {QByteArray(5000, 'x'), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRequestLine(c.line), c.request) << c.line.data();
    // Round trip: RequestLine ends with the newline and fits in kMaxRequestLine, and dropping that
    // newline gives a line that parses back to the same request.
    for (PeerRequest r : {PeerRequest::Describe, PeerRequest::Activate, PeerRequest::Close}) {
        const QByteArray line = RequestLine(r);
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_LE(line.size(), kMaxRequestLine);
        EXPECT_EQ(ParseRequestLine(line.chopped(1)), r);
    }
}

TEST(PeerProtocolTest, DescriptionsTravelWhole) {
    // The cases are Cyrillic, a caption with a newline, quotes and a backslash, a zero marker and
    // handle with an empty caption, and the largest 32-bit marker. DescriptionLine must escape
    // them so exactly one newline remains, at the end, and ParseDescription returns an equal
    // value.
    for (const PeerDescription& d :
         {Window(1, "Ввод текста"), Window(4194304, "Файл /home/u/a b\n\"c\"\\d.txt"),
          PeerDescription{"Other", 0, 0, ""}, PeerDescription{"TfmView", 0xFFFFFFFFu, 1, "x"}}) {
        const QByteArray line = DescriptionLine(d);
        EXPECT_EQ(line.count('\n'), 1) << "one line, whatever the caption holds";
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(ParseDescription(line), d) << line.data();
    }
}

TEST(PeerProtocolTest, ACaptionTooLongIsCutToFit) {
    // A 20000-character caption cannot fit in kMaxDescription. The line is shortened yet still
    // parses, and the caption left is a prefix of the original with more than 1000 characters, so
    // the caption is cut rather than dropped.
    const QString caption = "Файл /" + QString(20000, u'ж');
    const QByteArray line = DescriptionLine(Window(7, caption));
    EXPECT_LE(line.size(), kMaxDescription);
    const std::optional<PeerDescription> d = ParseDescription(line);
    ASSERT_TRUE(d);
    EXPECT_TRUE(caption.startsWith(d->caption));
    EXPECT_GT(d->caption.size(), 1000);
}

TEST(PeerProtocolTest, MalformedAnswersAreRefused) {
    // Each answer is refused for one reason: empty, blank, not JSON, a JSON array, no final
    // newline, a missing caption, a field of the wrong type, a marker that is negative, above 32
    // bits or fractional, a handle that is negative or 1e300, and a line longer than
    // kMaxDescription.
    const QByteArray answers[] = {
        "",
        "\n",
        "not json\n",
        "[1,2]\n",
        R"({"class":"TfmView","marker":1,"handle":2,"caption":"x"})",
        R"({"class":"TfmView","marker":1,"handle":2}
)",
        R"({"class":"TfmView","marker":"1","handle":2,"caption":"x"}
)",
        R"({"class":7,"marker":1,"handle":2,"caption":"x"}
)",
        R"({"class":"TfmView","marker":-1,"handle":2,"caption":"x"}
)",
        R"({"class":"TfmView","marker":4294967296,"handle":2,"caption":"x"}
)",
        R"({"class":"TfmView","marker":1.5,"handle":2,"caption":"x"}
)",
        R"({"class":"TfmView","marker":1,"handle":-3,"caption":"x"}
)",
        R"({"class":"TfmView","marker":1,"handle":1e300,"caption":"x"}
)",
        R"({"class":"TfmView","marker":1,"handle":2,"caption":["x"]}
)",
        R"({"class":"TfmView","marker":1,"handle":2,"caption":")" +
            QByteArray(kMaxDescription, 'x') + "\"}\n",
    };
    for (const QByteArray& a : answers) EXPECT_FALSE(ParseDescription(a)) << a.left(80).data();
}

TEST(PeerSocketTest, OnlyNamesOfCopies) {
    // A name is "win-" followed by digits only, and leading zeros are accepted. An empty number,
    // letters, a suffix, a prefix, a trailing space, a sign and a 19-digit number are refused.
    for (const char* name : {"win-1", "win-123456", "win-000"})
        EXPECT_TRUE(IsPeerSocketName(name)) << name;
    for (const char* name : {"win-", "win-a", "win-1.tmp", "~tv1.tmp", "xwin-1", "win-1 ", "win--1",
                             "win-1234567890123456789"})
        EXPECT_FALSE(IsPeerSocketName(name)) << name;
    EXPECT_EQ(PeerSocketName(4711), "win-4711");
}

TEST_F(PeersTest, EveryCopyDescribesItselfAndFollowsItsCaption) {
    // Each socket name carries the handle of its window: win-10 describes handle 10.
    PeerListener first(Path("win-10"), Window(10, "Ввод текста"), {});
    PeerListener second(Path("win-20"), Window(20, "Файл /tmp/a.txt"), {});
    ASSERT_TRUE(first.Listening() && second.Listening());
    EXPECT_EQ(Described(DescribeCopies(dir.path(), 2s)),
              (std::vector{Window(10, "Ввод текста"), Window(20, "Файл /tmp/a.txt")}));

    // The caption is changed on a listener that is already running, and the next describe must see
    // it without a restart.
    first.SetCaption("Минуточку... загрузка текста");
    const std::vector<PeerCopy> copies = DescribeCopies(dir.path(), 2s);
    EXPECT_EQ(Described(copies), (std::vector{Window(10, "Минуточку... загрузка текста"),
                                              Window(20, "Файл /tmp/a.txt")}));
    // Each copy reports the socket it answered from, so the answer from handle 10 has the path
    // dir/win-10.
    for (const PeerCopy& c : copies) EXPECT_EQ(c.path, Path(PeerSocketName(c.description.handle)));
}

TEST_F(PeersTest, TheSocketIsPrivateAndGoesWithTheListener) {
    {
        PeerListener listener(Path("win-3"), Window(3, "x"), {});
        ASSERT_TRUE(listener.Listening());
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(Path("win-3")).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // Only the owner may read and write the socket, and it belongs to the effective user.
        EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
    // Leaving the scope destroys the listener, which must unlink its socket. Afterwards describe
    // finds nothing.
    EXPECT_FALSE(Exists(Path("win-3")));
    EXPECT_TRUE(DescribeCopies(dir.path(), 1s).empty());
}

TEST_F(PeersTest, RequestsReachTheCopyAndAreAnswered) {
    std::atomic<int> activations = 0, closes = 0;
    // The first callback runs on activate and the second on close, as the counts after each
    // request show.
    PeerListener listener(Path("win-5"), Window(5, "x"),
                          {[&] { ++activations; }, [&] { ++closes; }});
    ASSERT_TRUE(listener.Listening());
    EXPECT_TRUE(SendPeerRequest(Path("win-5"), PeerRequest::Activate, 2s));
    // The counter is read straight after SendPeerRequest returns, without waiting, so the callback
    // is expected to have run before the answer came back.
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(SendPeerRequest(Path("win-5"), PeerRequest::Close, 2s));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(closes, 1);
    // With no socket at win-6, the request returns false rather than waiting.
    EXPECT_FALSE(SendPeerRequest(Path("win-6"), PeerRequest::Close, 2s)) << "nobody there";
}

TEST_F(PeersTest, MalformedOversizedAndSilentRequestsAreDroppedUnanswered) {
    std::atomic<int> requests = 0;
    // Both callbacks bump one counter, so any request that slips through shows up.
    PeerListener listener(Path("win-8"), Window(8, "x"),
                          {[&] { ++requests; }, [&] { ++requests; }});
    ASSERT_TRUE(listener.Listening());
    // Each of these must be closed without a byte sent back: an unknown word, an argument,
    // capitals, a line over kMaxRequestLine, 100000 bytes with no newline, an unfinished line,
    // nothing at all, a NUL line and a CRLF ending.
    const QByteArray dropped[] = {
        "hello\n",
        "close now\n",
        "CLOSE\n",
        QByteArray(kMaxRequestLine + 10, 'a') + '\n',
        QByteArray(100000, 'c'),
        "close", // never finished
        "",      // nothing at all
        QByteArray("\0\n", 2),
        "describe\r\n",
    };
    for (const QByteArray& request : dropped)
        EXPECT_EQ(Exchange(Path("win-8"), request), "") << request.left(40).data();
    EXPECT_EQ(requests, 0);
    // And it still hears a proper request afterwards.
    EXPECT_EQ(Exchange(Path("win-8"), "describe\n"), DescriptionLine(Window(8, "x")));
    EXPECT_EQ(Exchange(Path("win-8"), "activate\n"), "ok\n");
    EXPECT_EQ(requests, 1);
}

TEST_F(PeersTest, ACopyThatIsGoneIsRemovedOneThatIsSilentIsPassedOver) {
    PeerListener live(Path("win-1"), Window(1, "live"), {});
    ASSERT_TRUE(live.Listening());
    // The returned fd is a temporary closed at the end of this statement, so win-2 stays on disk
    // with nobody bound to it.
    ASSERT_TRUE(BindBare(Path("win-2"), false).Valid());   // killed: the name stays behind
    const UniqueFd silent = BindBare(Path("win-3"), true); // stopped: never answers
    ASSERT_TRUE(silent.Valid());
    ASSERT_TRUE(Exists(Path("win-2")));

    // The silent socket accepts into its backlog but never answers, so it costs up to the 300 ms
    // timeout before it is passed over. The stale one refuses at once.
    EXPECT_EQ(Described(DescribeCopies(dir.path(), 300ms)), std::vector{Window(1, "live")});
    EXPECT_FALSE(Exists(Path("win-2"))) << "nobody listens there: removed";
    EXPECT_TRUE(Exists(Path("win-3"))) << "a copy that is only slow keeps its socket";
    // Asking the silent copy fails once the timeout runs out instead of blocking.
    EXPECT_FALSE(SendPeerRequest(Path("win-3"), PeerRequest::Close, 300ms));
}

TEST_F(PeersTest, AStaleSocketAtItsOwnNameIsTakenOverALiveOneIsNot) {
    ASSERT_TRUE(BindBare(Path("win-4"), false).Valid());
    // The stale socket at its own name is replaced, and the new listener answers there.
    PeerListener listener(Path("win-4"), Window(4, "new"), {});
    EXPECT_TRUE(listener.Listening());
    EXPECT_EQ(Described(DescribeCopies(dir.path(), 2s)), std::vector{Window(4, "new")});

    // The name is live, so the second listener does not take it over, and the first keeps
    // answering with its own description.
    PeerListener second(Path("win-4"), Window(4, "second"), {});
    EXPECT_FALSE(second.Listening()) << "a live copy answers at that name";
    EXPECT_EQ(Described(DescribeCopies(dir.path(), 2s)), std::vector{Window(4, "new")});

    QFile plain(Path("win-9"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a socket");
    plain.close();
    // A regular file at a copy's name is neither replaced nor removed, and the listener simply
    // does not listen.
    PeerListener third(Path("win-9"), Window(9, "third"), {});
    EXPECT_FALSE(third.Listening());
    EXPECT_TRUE(QFileInfo(Path("win-9")).isFile()) << "a file that is not ours to remove stays";
}

TEST_F(PeersTest, ANameThatIsNotAnOwnSocketIsNeitherAskedNorRemoved) {
    std::atomic<int> activations = 0;
    PeerListener live(Path("win-1"), Window(1, "live"), {[&] { ++activations; }, {}});
    ASSERT_TRUE(live.Listening());
    // A plain file, a folder and a link to the live socket, each under a copy's name.
    QFile plain(Path("win-2"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("win-3"));
    // win-4 is a symlink to the live socket and win-5 dangles. Like the file and the folder,
    // neither counts as a copy.
    ASSERT_TRUE(QFile::link(Path("win-1"), Path("win-4")));
    ASSERT_TRUE(QFile::link(Path("missing"), Path("win-5")));

    // Only win-1 answers, and unlike the stale socket earlier, none of these names is removed.
    EXPECT_EQ(Described(DescribeCopies(dir.path(), 1s)), std::vector{Window(1, "live")});
    for (const char* name : {"win-2", "win-3", "win-4", "win-5"})
        EXPECT_TRUE(Exists(Path(name))) << name;
    // Going through the link reaches no listener, so the activation count stays at zero.
    EXPECT_FALSE(SendPeerRequest(Path("win-4"), PeerRequest::Activate, 1s)) << "a link";
    EXPECT_FALSE(SendPeerRequest(Path("win-2"), PeerRequest::Activate, 1s)) << "a file";
    EXPECT_EQ(activations, 0);
}

TEST_F(PeersTest, AnAnsweringSocketOfAnotherUserIsNeverTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a socket to another user";
    std::atomic<int> activations = 0;
    PeerListener planted(Path("win-7"), Window(7, "planted"), {[&] { ++activations; }, {}});
    ASSERT_TRUE(planted.Listening());
    // The listener keeps answering, but its socket file now belongs to kNobody, and the file's
    // owner is what is checked.
    ASSERT_EQ(::lchown(QFile::encodeName(Path("win-7")).constData(), kNobody, kNobody), 0);

    EXPECT_TRUE(DescribeCopies(dir.path(), 1s).empty()) << "it answers well, but is not ours";
    EXPECT_FALSE(SendPeerRequest(Path("win-7"), PeerRequest::Activate, 1s));
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(Exists(Path("win-7"))) << "not ours to remove";
}

// A folder another user can reach, for the tests that act as that user.
class OtherUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
        ASSERT_TRUE(open.isValid());
        // Opened to everyone (0777), so a child running as kNobody can reach sockets in the
        // directory.
        ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    }
    QString Path(const QString& name) const { return open.filePath(name); }

    // Runs `work` in a child process as the other user; its exit status.
    template <class Work>
    int AsNobody(Work work) {
        // The child drops privileges in order: supplementary groups, then group, then user,
        // because after setuid it can no longer change its groups. Exit 100 marks a failed drop
        // and 101 an abnormal end, apart from the results work returns.
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t group = kNobody;
            if (::setgroups(1, &group) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(100);
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
    }

    // Created under /tmp with a random suffix in place of XXXXXX, so that a process of another
    // user can reach it.
    QTemporaryDir open{QDir::rootPath() + "tmp/quorvane-peers-XXXXXX"};
};

TEST_F(OtherUserTest, ARequestFromAnotherUserIsNotHeard) {
    std::atomic<int> requests = 0;
    PeerListener listener(Path("win-1"), Window(1, "mine"), {[&] { ++requests; }, {}});
    ASSERT_TRUE(listener.Listening());
    // Even with the socket opened to everybody, only the user's own requests are heard.
    ASSERT_EQ(::chmod(QFile::encodeName(Path("win-1")).constData(), 0666), 0);
    sockaddr_un address;
    ASSERT_TRUE(FillSocketAddress(Path("win-1"), address));
    // Child results: 2 means connect failed, 1 means an answer came, and 0 means the request was
    // dropped without a word, which is the expected case.
    const int status = AsNobody([&address] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        // The listener may hang up before the request is even written: not heard either.
        if (::send(fd, "activate\n", 9, MSG_NOSIGNAL) != 9) return 0;
        timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char answer[64];
        return ::read(fd, answer, sizeof answer) > 0 ? 1 : 0; // dropped without a word
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(Exchange(Path("win-1"), "activate\n"), "ok\n") << "its own user is heard";
    EXPECT_EQ(requests, 1);
}

TEST_F(OtherUserTest, AListenerOfAnotherUserBehindAnOwnSocketIsNotTrusted) {
    // Another user listens and answers like a window; the name is then made to look ours.
    const QByteArray answer = DescriptionLine(Window(2, "impostor"));
    sockaddr_un address;
    ASSERT_TRUE(FillSocketAddress(Path("win-2"), address));
    // The parent waits on this pipe until the child has bound and listens, so lchown below does
    // not run before the socket file exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t server = ::fork();
    // The server child binds win-2 as kNobody, so the file is created with that owner. It then
    // answers every connection that sends data with the prepared line.
    if (server == 0) {
        ::close(ready[0]);
        const gid_t group = kNobody;
        if (::setgroups(1, &group) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0)
            ::_exit(2);
        if (::write(ready[1], "r", 1) != 1) ::_exit(3);
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) ::_exit(4);
            char request[64];
            if (::read(client, request, sizeof request) > 0 &&
                ::write(client, answer.constData(), size_t(answer.size())) < 0)
                ::_exit(5);
            ::close(client);
        }
    }
    ::close(ready[1]);
    char r;
    // The parent has closed its write end, so if the child exits before writing, read sees end of
    // file and started is false instead of blocking.
    const bool started = ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    if (started) {
        // Giving the file to uid 0, the test's own user, makes the name look like one of ours
        // while the process behind it still runs as kNobody.
        ASSERT_EQ(::lchown(QFile::encodeName(Path("win-2")).constData(), 0, 0), 0);
        EXPECT_TRUE(OwnSocketFile(Path("win-2")));
        EXPECT_EQ(Exchange(Path("win-2"), "describe\n"), answer) << "it does answer";
        // A well-formed answer and a file owned by the user are not enough: describe lists nothing
        // and requests fail, because the process answering belongs to another user.
        EXPECT_TRUE(DescribeCopies(open.path(), 1s).empty()) << "but its user is not ours";
        EXPECT_FALSE(SendPeerRequest(Path("win-2"), PeerRequest::Close, 1s));
    }
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    // The assertion comes after the kill and wait, so the child is reaped even when it failed to
    // start.
    ASSERT_TRUE(started);
}

} // namespace
