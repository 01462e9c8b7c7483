#include "tools/convert_command.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QGuiApplication> app;
    if (NeedsDocument(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a command-line tool shows no window
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return RunConvertCommand(arguments, stdin, stdout, stderr);
}
