#pragma once

// A socket listening at a path for one test, bound from its folder so that a path longer than
// a socket address holds still works; collects what one client sends until it closes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

class SocketListener {
public:
    explicit SocketListener(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const QFileInfo info(path);
        const QString here = QDir::currentPath();
        QDir::setCurrent(info.absolutePath());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(info.fileName());
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 1) == 0;
        QDir::setCurrent(here);
        if (bound_) thread_ = std::thread([this] { Serve(); });
    }
    ~SocketListener() {
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    bool Bound() const { return bound_; }
    QByteArray Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void Serve() {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[65536];
        for (ssize_t n; (n = ::read(client, buffer, sizeof buffer)) > 0;)
            received_.append(buffer, n);
        ::close(client);
    }

    int fd_ = -1;
    bool bound_ = false;
    std::thread thread_;
    QByteArray received_;
};
