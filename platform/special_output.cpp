/*
 * Writes a text straight into a target that is not replaced by a regular file: a descriptor named
 * under /dev or /proc, a listening socket, a FIFO or a device. WriteAsItIs holds SIGPIPE back for
 * its whole run with SigpipeHeld and opens the target through OpenAsItIs. That duplicates a named
 * descriptor, connects to a socket or opens the path for writing. It then hands an FdDevice to the
 * caller's write function; an exception from it becomes WriteFailed with the device's last error.
 * A socket that it connected to itself is shut down for writing afterwards.
 */
#include "platform/special_output.h"

#include "platform/fd_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>

namespace {

// Holds SIGPIPE off this thread while it lives, so a write into a closed pipe or socket fails
// with EPIPE; a SIGPIPE raised meanwhile is taken away before the mask is put back.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // Recorded before blocking, so the destructor takes away only a SIGPIPE raised while the
        // signal was held, not one that was already waiting.
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
    }
    ~SigpipeHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            // A zero timeout takes the pending signal without waiting; EINTR only retries.
            while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {}
        }
        // The saved mask goes back last, after the stray signal has been taken, so that signal is
        // not delivered as the mask opens.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t previous_;
    bool wasPending_ = false;
};

// A stream connection to a listening socket; a name too long for the address is reached
// through the descriptor of the socket file.
UniqueFd ConnectTo(const QByteArray& path) {
    UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!sock.Valid()) return sock;
    UniqueFd pathFd;
    QByteArray address = path;
    sockaddr_un un{};
    // A path with no room left for the terminating zero is opened with O_PATH and reached by the
    // short name /proc/self/fd/N.
    if (size_t(address.size()) >= sizeof un.sun_path) {
        pathFd = UniqueFd(::open(path.constData(), O_PATH | O_CLOEXEC));
        if (!pathFd.Valid()) return UniqueFd();
        address = "/proc/self/fd/" + QByteArray::number(pathFd.Get());
    }
    un.sun_family = AF_UNIX;
    std::memcpy(un.sun_path, address.constData(), size_t(address.size()));
    if (::connect(sock.Get(), reinterpret_cast<const sockaddr*>(&un), sizeof un) != 0)
        return UniqueFd();
    return sock;
}

UniqueFd OpenAsItIs(const QByteArray& path) {
    if (const std::optional<int> fd = DescriptorOfName(path))
        return UniqueFd(::fcntl(*fd, F_DUPFD_CLOEXEC, 0));
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) return ConnectTo(path);
    // O_NOCTTY stops a terminal opened here from becoming the controlling terminal.
    return UniqueFd(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
}

} // namespace

std::optional<int> DescriptorOfName(const QByteArray& path) {
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.startsWith(folder)) continue;
        const QByteArray number = path.mid(qsizetype(std::strlen(folder)));
        bool ok = false;
        const int fd = number.toInt(&ok);
        // Comparing with the number written back refuses forms that toInt might still accept, such
        // as a leading zero, so each descriptor has exactly one name.
        if (ok && fd >= 0 && number == QByteArray::number(fd)) return fd;
    }
    return std::nullopt;
}

SaveResult WriteAsItIs(const QByteArray& path, const WriteText& write) {
    const SigpipeHeld held;
    UniqueFd fd = OpenAsItIs(path);
    if (!fd.Valid()) return {SaveOutcome::CannotOpen, errno, {}};
    struct stat st;
    // A named descriptor is never shut down even when it is a socket, because shutdown acts on the
    // socket itself and would also end the stream for the process's own descriptor.
    const bool connected =
        !DescriptorOfName(path) && ::fstat(fd.Get(), &st) == 0 && S_ISSOCK(st.st_mode);
    FdDevice device(std::move(fd), QIODevice::WriteOnly);
    try {
        write(device);
    } catch (const std::exception&) {
        return {SaveOutcome::WriteFailed, device.LastError(), {}};
    }
    if (connected) ::shutdown(device.Fd(), SHUT_WR); // the reader sees the end of the text
    return {};
}
