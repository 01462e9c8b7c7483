// Loads a file through QFile and the stream load exactly as the window does, for the tests
// that inject a read fault under it:
//   load_file_helper PATH plain|rtf   prints "loaded <characters>" or "failed"
#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/text_stream.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const bool plainText = QByteArray(argv[2]) == "plain";
    TConvState state{plainText ? rcWin : rcRtf, false};
    TConv conv(state);
    QTextDocument document;
    try {
        text_stream::Load(document, file, plainText, conv);
    } catch (const EStreamError&) {
        std::puts("failed");
        return 1;
    }
    std::printf("loaded %d\n", document.characterCount() - 1);
    return 0;
}
