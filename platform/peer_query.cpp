/*
 * Asks the running copies of the program over their local sockets. DescribeCopies sends Describe
 * to every socket name in the folder through Reach, then polls all the open connections together,
 * reading each with ReadSome until a line ends, the limit is passed or the other end closes. Only
 * answers that finished this way are parsed. SendPeerRequest reaches one copy and waits for the
 * taken line with ReadLine. Each call fixes one deadline at its start and derives every wait from
 * it, so the timeout bounds the whole call rather than each step.
 */
#include "platform/peer_query.h"

#include "platform/peer_socket.h"

#include <QDir>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace {
using Clock = std::chrono::steady_clock;

// One copy being asked.
struct Asking {
    QString path;
    UniqueFd fd;
    QByteArray answer;
    bool done = false;
};

// Connects and sends the request; removes the socket when nobody listens there any more.
UniqueFd Reach(const QString& path, PeerRequest request, Clock::time_point deadline) {
    PeerReach reach;
    UniqueFd fd = ConnectToPeer(path, reach);
    // Gone comes only from a refused connect, meaning the file is there but nobody listens.
    // RemoveStaleSocket checks ownership again before unlinking.
    if (reach == PeerReach::Gone) RemoveStaleSocket(path);
    if (!fd.Valid() || !SendAll(fd.Get(), RequestLine(request), deadline)) return {};
    return fd;
}

// Reads what is there; true when the answer is complete or nothing more will come.
bool ReadSome(Asking& a, int limit) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(a.fd.Get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            a.answer.append(buffer, n);
            // Stopping once the answer passes the limit keeps what is held to at most the limit
            // plus one 4096-byte buffer.
            if (a.answer.contains('\n') || a.answer.size() > limit) return true;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        }
    }
}
} // namespace

std::vector<PeerCopy> DescribeCopies(const QString& folder, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    std::vector<Asking> asking;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::Hidden)) {
        if (!IsPeerSocketName(name)) continue;
        const QString path = dir.filePath(name);
        if (UniqueFd fd = Reach(path, PeerRequest::Describe, deadline); fd.Valid())
            asking.push_back({path, std::move(fd), {}, false});
    }
    // waiting counts the copies not yet done. Each pass rebuilds the pollfd list from them, and
    // whose maps each entry back to its Asking.
    for (qsizetype waiting = qsizetype(asking.size()); waiting > 0;) {
        std::vector<pollfd> watched;
        std::vector<Asking*> whose;
        for (Asking& a : asking) {
            if (a.done) continue;
            watched.push_back({a.fd.Get(), POLLIN, 0});
            whose.push_back(&a);
        }
        const int ready =
            ::poll(watched.data(), nfds_t(watched.size()), MillisecondsLeft(deadline));
        // After a signal the wait restarts, with the time left recomputed from the same deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break; // time is up: the rest are passed over
        for (size_t i = 0; i < watched.size(); ++i) {
            // A hang-up or error also sets revents; recv then reports the close or the failure, so
            // such a copy is finished instead of being polled again.
            if (!watched[i].revents || !ReadSome(*whose[i], kMaxDescription)) continue;
            whose[i]->done = true;
            // The descriptor is closed as soon as the answer is done; the answer itself is kept.
            whose[i]->fd.Reset();
            --waiting;
        }
    }
    std::vector<PeerCopy> copies;
    for (const Asking& a : asking) {
        // A copy still pending at the deadline is dropped, even when it has a partial answer.
        if (!a.done) continue;
        if (std::optional<PeerDescription> d = ParseDescription(a.answer))
            copies.push_back({a.path, std::move(*d)});
    }
    return copies;
}

bool SendPeerRequest(const QString& path, PeerRequest request, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    const UniqueFd fd = Reach(path, request, deadline);
    if (!fd.Valid()) return false;
    // ReadLine keeps the '\n', so the line is compared with TakenLine exactly as received.
    const std::optional<QByteArray> answer = ReadLine(fd.Get(), kMaxRequestLine, deadline);
    return answer && *answer == TakenLine();
}
