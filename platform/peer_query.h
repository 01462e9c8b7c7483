#pragma once

#include "platform/peer_protocol.h"

#include <QString>

#include <chrono>
#include <vector>

// Asking the running copies of the program, over their sockets in the private folder.

struct PeerCopy {
    QString path; // its socket
    PeerDescription description;
};

// Asks every copy listening in `folder` to describe itself, all at once, and returns those
// that answered well-formed within `timeout`, in no particular order. A copy that does not
// answer in time is passed over; a socket nobody listens at any more is removed; a name that
// is not this user's own socket is neither asked nor removed.
std::vector<PeerCopy> DescribeCopies(const QString& folder, std::chrono::milliseconds timeout);

// Sends `request` to the copy at `path`; true when it was taken within `timeout`.
bool SendPeerRequest(const QString& path, PeerRequest request, std::chrono::milliseconds timeout);
