#pragma once

#include "platform/peer_protocol.h"
#include "platform/unique_fd.h"

#include <QString>

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <thread>

// The socket at which one running copy of the program answers the others. It answers on a
// thread of its own, so a copy busy with a long load or a question still describes itself.
// Only a request from the same user is heard; a malformed, oversized or slow request is
// dropped without an answer.
class PeerListener {
public:
    // Called on the listener's thread: pass the work on to the window's thread.
    struct Requests {
        std::function<void()> activate;
        std::function<void()> close;
    };

    // Listens at `path`. An own socket left there by a copy that is gone is replaced; anything
    // else at the name is left alone, and then nothing listens.
    PeerListener(const QString& path, PeerDescription description, Requests requests);
    // Stops and removes its socket (if the name still holds the one it made).
    ~PeerListener();
    PeerListener(const PeerListener&) = delete;
    PeerListener& operator=(const PeerListener&) = delete;

    bool Listening() const { return listen_.Valid(); }
    const QString& Path() const { return path_; }
    // The caption the next Describe answers with; any thread.
    void SetCaption(const QString& caption);

private:
    void Serve();
    void Answer(int client);

    QString path_;
    Requests requests_;
    std::mutex mutex_;
    PeerDescription description_; // guarded by mutex_
    UniqueFd listen_;
    UniqueFd wakeRead_, wakeWrite_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::thread thread_;
};
