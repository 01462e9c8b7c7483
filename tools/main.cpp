#include "platform/file_name.h"
#include "tools/convert_command.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// A command-line tool speaks only in its own messages: Qt's notes about the session it runs in
// (no XDG_RUNTIME_DIR, say) are no business of the user's. Errors still get through.
void DropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n",
                     qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(DropQtNotes);
    // File names as the bytes they are, whatever code page they were written in.
    const QStringList arguments = ArgumentsFromBytes(argc, argv);
    std::unique_ptr<QGuiApplication> app;
    if (NeedsDocument(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a command-line tool shows no window
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return RunConvertCommand(arguments, stdin, stdout, stderr);
}
