#pragma once

#include "platform/unique_fd.h"

#include <QString>

#include <sys/types.h>

#include <chrono>
#include <optional>

struct sockaddr_un;

// The local sockets through which running copies of the program reach each other: names,
// trust, connecting. A copy listens at "win-<handle>" in the user's private folder.

QString PeerSocketName(qint64 handle);
// Whether a name in the folder is one a copy listens at ("win-" and digits).
bool IsPeerSocketName(const QString& name);

// Whether `path` is a socket of this user: not a link, not a plain file, not another user's.
// Only such a name is ever connected to or removed.
bool OwnSocketFile(const QString& path);

// The user at the other end of a connected local socket; nothing when it cannot be told.
std::optional<uid_t> PeerUser(int fd);

// Fills `address` with `path`; false when the path is too long for a socket address.
bool FillSocketAddress(const QString& path, sockaddr_un& address);

enum class PeerReach {
    Connected, // a copy of this user listens there
    Gone,      // nobody listens any more: the name is stale
    Refused    // not ours, not there, too busy, or another user's: leave it
};
// Connects to the socket at `path` without blocking, after checking that it is ours and
// before trusting it checks that the listener is of this user too.
UniqueFd ConnectToPeer(const QString& path, PeerReach& reach);

// Removes a stale socket, provided it is still an own socket (never anything else).
void RemoveStaleSocket(const QString& path);

// Milliseconds left until `deadline`, as poll takes them (never negative).
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

// Sends all of `bytes` on a non-blocking socket before `deadline`; false when it could not.
bool SendAll(int fd, const QByteArray& bytes, std::chrono::steady_clock::time_point deadline);
// Reads one line ('\n' included) of at most `limit` bytes before `deadline`; nothing when the
// line is longer, the other end went away first, or time ran out.
std::optional<QByteArray> ReadLine(int fd, int limit,
                                   std::chrono::steady_clock::time_point deadline);
