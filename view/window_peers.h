#pragma once

#include "view/window_list.h"

#include <QObject>

#include <memory>
#include <vector>

class PeerListener;

// This window's place among the running copies of the program: it listens at its own socket
// in the private folder, so that the other copies can list it, bring it to the front and
// close it, and it asks the others in turn. Requests arrive as signals on the window's thread.
class WindowPeers : public QObject {
    Q_OBJECT
public:
    // Listens in `folder` (the private folder; empty: nobody can reach this window).
    WindowPeers(const QString& folder, const QString& caption, QObject* parent = nullptr);
    ~WindowPeers() override;

    qint64 OwnHandle() const { return handle_; }
    bool Listening() const;
    // The caption the other copies see.
    void SetCaption(const QString& caption);

    // The program's windows now, by handle, this one always among them.
    std::vector<WindowEntry> Enumerate() const;
    // Asks the window to come to the front, or to close; true when it took the request.
    bool Activate(const WindowEntry& window);
    bool RequestClose(const WindowEntry& window);

signals:
    void ActivationRequested();
    void CloseRequested();

private:
    QString folder_;
    qint64 handle_;
    QString caption_;
    std::unique_ptr<PeerListener> listener_;
};
