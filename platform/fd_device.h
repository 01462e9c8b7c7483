#pragma once

#include "platform/unique_fd.h"

#include <QIODevice>

// A Qt device over a file descriptor it owns, read and written straight through, without a
// buffer of its own. A failing system call leaves its error number in LastError() and a
// Russian errorString(). A read that fails after it got some bytes hands those over and fails
// on the next call, so a failure is never taken for the end of the file.
class FdDevice : public QIODevice {
    Q_OBJECT
public:
    // A regular file read from its start can seek; anything else (a pipe, a device, a
    // descriptor left somewhere in its file) is sequential.
    FdDevice(UniqueFd fd, OpenMode mode);
    ~FdDevice() override;

    int Fd() const { return fd_.Get(); }
    int LastError() const { return lastError_; }

    // Flushes a regular file to the disk; other files have nothing to flush.
    bool Sync();

    bool isSequential() const override { return sequential_; }
    bool seek(qint64 pos) override;
    qint64 size() const override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void Fail(int error);

    UniqueFd fd_;
    bool sequential_ = true;
    bool regular_ = false;
    int lastError_ = 0;
    int pendingError_ = 0;
};
