#pragma once

// A home of its own for one test: the settings folder (XDG_CONFIG_HOME = <home>/config), the
// user's data folder (XDG_DATA_HOME = <home>/data) and the private runtime folder
// (XDG_RUNTIME_DIR = <home>/runtime, mode 0700) inside a fresh temporary folder. The environment,
// PATH included, is put back when it goes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ftw.h>
#include <stdio.h>

#include <map>
#include <string>

class PrivateHome {
public:
    PrivateHome() {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "PATH"})
            saved_[var] = qgetenv(var);
        QDir(dir_.path()).mkpath("runtime");
        QFile::setPermissions(filePath("runtime"), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", filePath("data").toUtf8());
        qputenv("XDG_RUNTIME_DIR", filePath("runtime").toUtf8());
    }
    ~PrivateHome() {
        for (const auto& [var, value] : saved_) qputenv(var.c_str(), value);
        // Removed by the bytes of the names: Qt cannot reach a name that is not UTF-8.
        if (dir_.isValid())
            ::nftw(
                QFile::encodeName(dir_.path()).constData(),
                [](const char* path, const struct stat*, int, struct FTW*) {
                    ::remove(path);
                    return 0;
                },
                16, FTW_DEPTH | FTW_PHYS);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    std::map<std::string, QByteArray> saved_;
};
