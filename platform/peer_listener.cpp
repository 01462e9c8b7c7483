/*
 * Binds a Unix stream socket at the path, limits it to mode 0600, records its device and inode,
 * and starts a thread running Serve. Serve waits on the socket and a wake pipe and answers each
 * connection in turn on that thread. The destructor writes a byte into the pipe to end Serve,
 * joins the thread, and removes the name only while it still holds the recorded socket.
 * description_ is shared between Answer on that thread and SetCaption on any thread, under mutex_.
 */
#include "platform/peer_listener.h"

#include "platform/peer_socket.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

namespace {
// How long one request may take to arrive and its answer to leave.
constexpr std::chrono::milliseconds kRequestTime{1000};
constexpr int kBacklog = 16;
} // namespace

PeerListener::PeerListener(const QString& path, PeerDescription description, Requests requests)
    : path_(path), requests_(std::move(requests)), description_(std::move(description)) {
    sockaddr_un address;
    // When FillSocketAddress refuses the path, nothing listens.
    if (!FillSocketAddress(path_, address)) return;
    const QByteArray native = QFile::encodeName(path_);
    struct stat st;
    // Something already at the name is probed first. Unless ConnectToPeer reports it Gone, the
    // constructor returns and leaves it in place.
    if (::lstat(native.constData(), &st) == 0) {
        // Only a socket of ours that nobody answers at is taken over.
        PeerReach reach;
        ConnectToPeer(path_, reach);
        if (reach != PeerReach::Gone) return;
        RemoveStaleSocket(path_);
    }
    // Non-blocking, so accept4 returns at once if the waiting connection has vanished since poll.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) return;
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
    // The socket is for this user alone, whatever the folder's rights.
    if (::chmod(native.constData(), 0600) != 0 || ::listen(fd.Get(), kBacklog) != 0 ||
        ::lstat(native.constData(), &st) != 0) {
        ::unlink(native.constData());
        return;
    }
    // The recorded identity lets the destructor tell its own socket from one another copy may have
    // bound at the same name later.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::unlink(native.constData());
        return;
    }
    wakeRead_ = UniqueFd(wake[0]);
    wakeWrite_ = UniqueFd(wake[1]);
    // listen_ is set last, so Listening() is true only when every step has succeeded. The thread
    // starts after every member it uses is in place.
    listen_ = std::move(fd);
    thread_ = std::thread([this] { Serve(); });
}

PeerListener::~PeerListener() {
    if (!Listening()) return;
    const char stop = 0;
    // A single byte is enough to wake poll, and the write is retried when a signal interrupts it.
    while (::write(wakeWrite_.Get(), &stop, 1) < 0 && errno == EINTR) {}
    if (thread_.joinable()) thread_.join();
    struct stat st;
    const QByteArray native = QFile::encodeName(path_);
    // The name is removed only if it is still the same inode on the same device.
    if (::lstat(native.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        ::unlink(native.constData());
}

void PeerListener::SetCaption(const QString& caption) {
    const std::lock_guard lock(mutex_);
    description_.caption = caption;
}

void PeerListener::Serve() {
    for (;;) {
        pollfd watched[2] = {{listen_.Get(), POLLIN, 0}, {wakeRead_.Get(), POLLIN, 0}};
        // A timeout of -1 waits with no limit; only a signal or a real error ends the wait early.
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Any event on the wake pipe, hangup included, ends the thread before more connections are
        // taken.
        if (watched[1].revents) return;
        if (!(watched[0].revents & POLLIN)) continue;
        const UniqueFd client(
            ::accept4(listen_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        // The client is closed when its UniqueFd leaves scope after the answer.
        if (client.Valid()) Answer(client.Get());
    }
}

void PeerListener::Answer(int client) {
    const std::optional<uid_t> user = PeerUser(client);
    if (!user || *user != ::geteuid()) return; // another user's request is not heard
    const auto deadline = std::chrono::steady_clock::now() + kRequestTime;
    // One deadline covers both reading the request and sending the answer, one second in all.
    const std::optional<QByteArray> line = ReadLine(client, kMaxRequestLine, deadline);
    if (!line) return;
    // chopped(1) drops the line's last byte before parsing.
    const std::optional<PeerRequest> request = ParseRequestLine(line->chopped(1));
    if (!request) return;
    QByteArray answer;
    switch (*request) {
    case PeerRequest::Describe: {
        // The lock is held only while the description is turned into a line.
        const std::lock_guard lock(mutex_);
        answer = DescriptionLine(description_);
        break;
    }
    case PeerRequest::Activate:
        // A missing callback still gets the "ok" answer.
        if (requests_.activate) requests_.activate();
        answer = TakenLine();
        break;
    case PeerRequest::Close:
        if (requests_.close) requests_.close();
        answer = TakenLine();
        break;
    }
    SendAll(client, answer, deadline);
}
