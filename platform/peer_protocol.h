#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What one running copy of the program asks another over that copy's local socket, and what
// it hears back. A request is one short line; a description is one line of JSON. Anything
// else is dropped unread.

enum class PeerRequest {
    Describe, // class name, marker, handle and caption
    Activate, // come to the front
    Close     // close as the close box would (the copy asks its own question)
};

// A request line, '\n' included, is never longer than this; a longer one is dropped.
constexpr int kMaxRequestLine = 32;
// Nor is a description longer than this (a caption that does not fit is cut).
constexpr int kMaxDescription = 16 * 1024;

struct PeerDescription {
    QString className;
    quint32 marker = 0;
    qint64 handle = 0;
    QString caption;
    bool operator==(const PeerDescription&) const = default;
};

// The line that asks for `request`, ending in '\n'.
QByteArray RequestLine(PeerRequest request);
// The request a received line (without its '\n') asks for; nothing for any other line.
std::optional<PeerRequest> ParseRequestLine(const QByteArray& line);

// The answer to Describe, ending in '\n', at most kMaxDescription bytes.
QByteArray DescriptionLine(const PeerDescription& description);
// The description an answer carries; nothing when it is not a well-formed one.
std::optional<PeerDescription> ParseDescription(const QByteArray& answer);

// The answer to Activate and Close: the request was taken.
QByteArray TakenLine();
