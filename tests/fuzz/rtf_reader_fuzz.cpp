// libFuzzer target for the RTF reader and writer: every input must load without a crash, a
// hang or a sanitizer report, and what it loads as must be written and read back as the same
// text. Build and run with tests/fuzz/run-rtf-fuzz.sh.
#include "richedit/rtf_reader.h"
#include "richedit/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument document;
    ReadRtf(document, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    QTextDocument back;
    if (!ReadRtf(back, WriteRtf(document)) || back.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
