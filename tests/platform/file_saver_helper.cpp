// A second program that saves a file through the file writer, for the tests that need
// another user, a fault injected under it, or a kill in the middle of a save:
//   file_saver_helper PATH TEXT [--as UID GID] [--slow COUNT] [--recovery DIR]
// writes TEXT (COUNT times, pausing between, with --slow; "started" is printed once the first
// piece is written) as user UID with the one group GID, and prints the result:
//   <outcome> <errno> <recovery copy>   outcome: saved, cannot-open or write-failed
#include "platform/file_saver.h"

#include <QByteArray>
#include <QString>

#include <grp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

bool BecomeUser(uid_t uid, gid_t gid) {
    return ::setgroups(1, &gid) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

const char* OutcomeName(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::Saved: return "saved";
    case SaveOutcome::CannotOpen: return "cannot-open";
    case SaveOutcome::WriteFailed: return "write-failed";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray text = argv[2];
    long pieces = 1;
    bool slow = false;
    QString recovery;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--as") == 0 && i + 2 < argc) {
            if (!BecomeUser(uid_t(std::atol(argv[i + 1])), gid_t(std::atol(argv[i + 2])))) return 3;
            i += 2;
        } else if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc) {
            slow = true;
            pieces = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--recovery") == 0 && i + 1 < argc) {
            recovery = QString::fromLocal8Bit(argv[++i]);
        } else {
            return 2;
        }
    }
    const SaveResult result = SaveFile(
        path,
        [&](QIODevice& out) {
            for (long piece = 0; piece < pieces; ++piece) {
                if (out.write(text) != text.size()) throw std::runtime_error("short write");
                if (slow && piece == 0) std::fputs("started\n", stdout), std::fflush(stdout);
                if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        recovery);
    std::printf("%s %d %s\n", OutcomeName(result.outcome), result.error,
                result.recoveryCopy.toLocal8Bit().constData());
    return result.Saved() ? 0 : 1;
}
