#pragma once

// Copies of the program as processes of their own (the window copy built for the tests), each
// driven through its script and heard through what it says.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <optional>
#include <vector>

class WindowCopy {
public:
    explicit WindowCopy(const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVANE_COPY_SCRIPTED", "1");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QUORVANE_WINDOW_COPY, arguments);
        const QString ready = WaitFor("ready ");
        const QStringList words = ready.split(' ');
        pid_ = words.value(0).toLongLong();
        listening_ = words.value(1) == "1";
    }
    ~WindowCopy() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    qint64 Pid() const { return pid_; }
    bool Listening() const { return listening_; }

    // Carries out one command; the lines it said on the way ("done" left out).
    QStringList Do(const QString& command) {
        const qsizetype from = heard_.size();
        process_.write((command + '\n').toUtf8());
        process_.waitForBytesWritten(5000);
        WaitFor("done " + command.section(' ', 0, 0));
        QStringList said = heard_.mid(from);
        said.removeLast();
        return said;
    }
    // The window items of the "Окно" menu: "1 caption" for its own, "0 caption" for others.
    QStringList Menu() {
        QStringList items;
        for (const QString& line : Do("menu"))
            if (line.startsWith("item ")) items << line.mid(5);
        return items;
    }

    // Waits for a line that begins with `prefix`, not waited for before; the rest of that
    // line. Fails the test (and returns nothing) when none comes.
    QString WaitFor(const QString& prefix, int ms = 20000) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            Collect();
            if (const std::optional<QString> rest = Take(prefix)) return *rest;
            const int left = ms - int(timer.elapsed());
            if (left <= 0 || process_.state() == QProcess::NotRunning) break;
            process_.waitForReadyRead(qMin(left, 200));
        }
        Collect();
        if (const std::optional<QString> rest = Take(prefix)) return *rest;
        ADD_FAILURE() << "copy " << pid_ << " never said \"" << prefix.toStdString()
                      << "\"; it said: " << heard_.join(" | ").toStdString();
        return {};
    }
    // Whether the copy said a line that begins with `prefix`, so far.
    bool Said(const QString& prefix) {
        Collect();
        for (const QString& line : heard_)
            if (line.startsWith(prefix)) return true;
        return false;
    }
    // True when the process ended within `ms`, and ended well (no crash, no sanitizer report).
    bool Ends(int ms = 20000) {
        const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
        Collect();
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    void Collect() {
        while (process_.canReadLine()) {
            heard_ << QString::fromUtf8(process_.readLine()).chopped(1);
            taken_.push_back(false);
        }
    }
    std::optional<QString> Take(const QString& prefix) {
        for (qsizetype i = 0; i < heard_.size(); ++i) {
            if (taken_[size_t(i)] || !heard_[i].startsWith(prefix)) continue;
            taken_[size_t(i)] = true;
            return heard_[i].mid(prefix.size());
        }
        return std::nullopt;
    }

    QProcess process_;
    QStringList heard_;
    std::vector<bool> taken_;
    qint64 pid_ = 0;
    bool listening_ = false;
};
