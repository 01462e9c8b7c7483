// Test entry shared by every test program: a private home and runtime folder, the offscreen
// platform, and the application object the tested code needs (the build picks which one).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if defined(QUORVANE_TEST_CORE)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(QUORVANE_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QByteArray root = home.path().toUtf8();
    for (const char* dir : {"config", "runtime", "tmp"}) QDir(home.path()).mkpath(dir);
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("TMPDIR", root + "/tmp");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The system's printers are never reached: CUPS is asked at a socket where nothing listens.
    qputenv("CUPS_SERVER", root + "/runtime/no-cups");
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
