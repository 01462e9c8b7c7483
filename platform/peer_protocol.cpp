/*
 * Builds and reads the lines that copies of the program exchange. A request is a bare word ending
 * in a newline. A description is one compact JSON object ending in a newline and kept within
 * kMaxDescription bytes. The parse functions accept only the exact words and objects whose four
 * fields all have the right types and ranges; anything else yields nullopt.
 */
#include "platform/peer_protocol.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr const char* kDescribe = "describe";
constexpr const char* kActivate = "activate";
constexpr const char* kClose = "close";

QByteArray Line(const QJsonObject& object) {
    // Compact JSON holds no line break, so the added '\n' is the line's only one.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
} // namespace

QByteArray RequestLine(PeerRequest request) {
    switch (request) {
    case PeerRequest::Describe: return QByteArray(kDescribe) + '\n';
    case PeerRequest::Activate: return QByteArray(kActivate) + '\n';
    case PeerRequest::Close: return QByteArray(kClose) + '\n';
    }
    // Reached only by a value outside the enumeration, which gets an empty line.
    return {};
}

std::optional<PeerRequest> ParseRequestLine(const QByteArray& line) {
    // Matching is exact: case, spacing and extra bytes all make a line unknown.
    if (line == kDescribe) return PeerRequest::Describe;
    if (line == kActivate) return PeerRequest::Activate;
    if (line == kClose) return PeerRequest::Close;
    return std::nullopt;
}

QByteArray DescriptionLine(const PeerDescription& description) {
    QJsonObject object{{"class", description.className},
                       {"marker", qint64(description.marker)},
                       {"handle", description.handle},
                       {"caption", description.caption}};
    QByteArray line = Line(object);
    // A caption too long to travel is cut until the whole line fits.
    QString caption = description.caption;
    // Each pass chops about a sixth of the excess, and at least one character, since one
    // JSON-escaped character can take six bytes. With 100 bytes too many, 17 characters go. Once
    // the caption is empty, the line is returned whatever its size.
    while (line.size() > kMaxDescription && !caption.isEmpty()) {
        caption.chop(qMax<qsizetype>(1, (line.size() - kMaxDescription) / 6 + 1));
        object["caption"] = caption;
        line = Line(object);
    }
    return line;
}

std::optional<PeerDescription> ParseDescription(const QByteArray& answer) {
    // The size and the final newline are checked before any parsing.
    if (answer.size() > kMaxDescription || !answer.endsWith('\n')) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue className = object["class"], marker = object["marker"],
                     handle = object["handle"], caption = object["caption"];
    // JSON numbers arrive as doubles, so both integers are checked as doubles.
    if (!className.isString() || !marker.isDouble() || !handle.isDouble() || !caption.isString())
        return std::nullopt;
    const double markerValue = marker.toDouble(), handleValue = handle.toDouble();
    // The marker must be a whole number that fits in a quint32. The handle must be a whole number
    // from 0 to 2^53, the range where doubles hold every integer exactly.
    if (markerValue < 0 || markerValue > 0xFFFFFFFFu || markerValue != qint64(markerValue) ||
        handleValue < 0 || handleValue > 9007199254740992.0 || handleValue != qint64(handleValue))
        return std::nullopt;
    return PeerDescription{className.toString(), quint32(qint64(markerValue)), qint64(handleValue),
                           caption.toString()};
}

// The one answer given to both Activate and Close.
QByteArray TakenLine() { return "ok\n"; }
