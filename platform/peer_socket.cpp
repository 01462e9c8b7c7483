/*
 * Local-socket helpers for the peer protocol: naming and recognising socket files, checking that a
 * file and the process at its far end belong to this user, connecting without blocking, and
 * sending or reading within a deadline. ConnectToPeer first requires OwnSocketFile and an address
 * that fits. After connecting, it checks the listener's user through SO_PEERCRED before it reports
 * Connected. A refused connect reports Gone, so a caller can remove the name with
 * RemoveStaleSocket, which repeats the ownership check. SendAll and ReadLine retry on EINTR and,
 * when the socket would block, wait through WaitFor, bounded by MillisecondsLeft.
 */
#include "platform/peer_socket.h"

#include <QFile>
#include <QRegularExpression>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamped to 0..60000, so a passed deadline makes poll return at once and the result always
    // fits an int. Each single wait is cut to one minute.
    return int(std::clamp<qint64>(left.count(), 0, 60'000));
}

namespace {
// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // Hang-up or error also counts as ready; the send or recv that follows reports it. A
        // timeout returns false. After EINTR, the time left is recomputed from the deadline.
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// lstat does not follow a link, so a symbolic link to a socket is seen as a link and fails the
// S_ISSOCK test.
struct stat* LinkStatus(const QString& path, struct stat& st) {
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? &st : nullptr;
}
} // namespace

QString PeerSocketName(qint64 handle) { return QString("win-%1").arg(handle); }

bool IsPeerSocketName(const QString& name) {
    // At most 18 digits, so any matching name holds a number below qint64's maximum. A negative
    // handle's name contains '-' and never matches.
    static const QRegularExpression pattern("^win-[0-9]{1,18}$");
    return pattern.match(name).hasMatch();
}

bool OwnSocketFile(const QString& path) {
    struct stat st;
    return LinkStatus(path, st) && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

std::optional<uid_t> PeerUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // A reply of any other size is treated as unknown rather than read.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool FillSocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The '>=' leaves room for the terminating zero that 'address = {}' already wrote. With
    // Linux's 108-byte sun_path, a 107-byte path fits and a 108-byte path does not.
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

UniqueFd ConnectToPeer(const QString& path, PeerReach& reach) {
    // Refused is set first, so every early return below leaves the name alone.
    reach = PeerReach::Refused;
    sockaddr_un address;
    if (!OwnSocketFile(path) || !FillSocketAddress(path, address)) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) return {};
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only ECONNREFUSED means the file exists with nobody listening. Any other failure, such
        // as a full backlog on this non-blocking socket, stays Refused.
        if (errno == ECONNREFUSED) reach = PeerReach::Gone;
        return {};
    }
    const std::optional<uid_t> user = PeerUser(fd.Get());
    // Checked after connecting, because the owner of the socket file does not prove who is
    // listening at it now.
    if (!user || *user != ::geteuid()) return {};
    reach = PeerReach::Connected;
    return fd;
}

void RemoveStaleSocket(const QString& path) {
    if (OwnSocketFile(path)) ::unlink(QFile::encodeName(path).constData());
}

bool SendAll(int fd, const QByteArray& bytes, std::chrono::steady_clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> ReadLine(int fd, int limit,
                                   std::chrono::steady_clock::time_point deadline) {
    QByteArray line;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            line.append(buffer, n);
            const qsizetype end = line.indexOf('\n');
            if (end >= 0) {
                // Whatever follows the line is not read on: a request is one line.
                if (end + 1 > limit) return std::nullopt;
                line.truncate(end + 1);
                return line;
            }
            // With no newline yet, a buffer already at the limit can no longer hold a line that
            // fits. For example, with a limit of 32, 32 bytes without '\n' give nothing.
            if (line.size() >= limit) return std::nullopt;
        } else if (n == 0) {
            // The other end closed before the line was finished.
            return std::nullopt;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(fd, POLLIN, deadline)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
}
