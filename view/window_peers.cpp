/*
 * Ties this window to the other running copies. The constructor starts a PeerListener at a socket
 * in the folder, named from the process id, which also serves as the handle; the listener
 * advertises the class name, WindowMarker and caption. Enumerate collects the answers of all
 * copies and makes sure this window is among them. Activate and RequestClose send requests to
 * another copy's socket, and incoming requests come back as the two signals.
 */
#include "view/window_peers.h"

#include "platform/peer_listener.h"
#include "platform/peer_socket.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {
// How long another copy has to answer before it is passed over.
constexpr std::chrono::milliseconds kAnswerTime{500};
} // namespace

WindowPeers::WindowPeers(const QString& folder, const QString& caption, QObject* parent)
    : QObject(parent), folder_(folder), handle_(QCoreApplication::applicationPid()),
      caption_(caption) {
    // With an empty folder there is no listener: Listening is false and Enumerate lists only this
    // window.
    if (folder_.isEmpty()) return;
    PeerListener::Requests requests{
        [this] {
            // Queued, so the signal is emitted later from this object's event loop and not inside
            // the listener's callback.
            QMetaObject::invokeMethod(
                this, [this] { emit ActivationRequested(); }, Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { emit CloseRequested(); }, Qt::QueuedConnection);
        }};
    listener_ = std::make_unique<PeerListener>(
        QDir(folder_).filePath(PeerSocketName(handle_)),
        PeerDescription{kWindowClassName, WindowMarker, handle_, caption_}, std::move(requests));
}

// The listener stops (and with it any request on its way) before the signals go.
WindowPeers::~WindowPeers() { listener_.reset(); }

bool WindowPeers::Listening() const { return listener_ && listener_->Listening(); }

void WindowPeers::SetCaption(const QString& caption) {
    caption_ = caption;
    if (listener_) listener_->SetCaption(caption);
}

std::vector<WindowEntry> WindowPeers::Enumerate() const {
    std::vector<WindowEntry> windows;
    if (!folder_.isEmpty()) windows = ProgramWindows(DescribeCopies(folder_, kAnswerTime));
    const bool listed = std::any_of(windows.begin(), windows.end(),
                                    [this](const WindowEntry& w) { return w.handle == handle_; });
    if (!listed) {
        // Unreachable for the others, but still a window of the program.
        const auto at = std::find_if(windows.begin(), windows.end(),
                                     [this](const WindowEntry& w) { return w.handle > handle_; });
        // Keeps handle order: with 3 and 8 listed and own handle 5, the insertion goes before 8.
        // The empty socket is never used, since both requests treat the own handle apart.
        windows.insert(at, {handle_, WindowMenuCaption(caption_), QString()});
    }
    return windows;
}

bool WindowPeers::Activate(const WindowEntry& window) {
    // This window needs no socket: the signal is emitted at once, not queued.
    if (window.handle == handle_) {
        emit ActivationRequested();
        return true;
    }
    return !window.socket.isEmpty() &&
           SendPeerRequest(window.socket, PeerRequest::Activate, kAnswerTime);
}

bool WindowPeers::RequestClose(const WindowEntry& window) {
    return window.handle != handle_ && !window.socket.isEmpty() &&
           SendPeerRequest(window.socket, PeerRequest::Close, kAnswerTime);
}
