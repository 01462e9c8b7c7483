#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

// Devices that fail as disks do, for the stream load and save tests.

// A device that takes only a few bytes and then refuses.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : room_(room) { open(WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
        if (room_ <= 0) return -1;
        const qint64 n = qMin(len, room_);
        room_ -= n;
        return n;
    }

private:
    qint64 room_;
};

// A device that hands over its bytes in pieces and fails at a given byte, as a disk with a bad
// sector does: the read that reaches the fault still gets the bytes before it, the next fails.
class FailingSource : public QIODevice {
public:
    FailingSource(QByteArray bytes, qint64 failAt, qint64 piece)
        : bytes_(std::move(bytes)), failAt_(failAt), piece_(piece) {
        open(ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (at_ >= failAt_) return -1;
        const qint64 n = std::min({max, piece_, failAt_ - at_, qint64(bytes_.size()) - at_});
        memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
    qint64 piece_;
    qint64 at_ = 0;
};
