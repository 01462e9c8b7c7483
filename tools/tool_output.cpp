#include "tools/tool_output.h"

#include <QFileInfo>

void Say(std::FILE* err, const QString& message) {
    std::fprintf(err, "quorvane-convert: %s\n", message.toUtf8().constData());
}

namespace {

// Why a file cannot be opened, in the program's words where the reason is a common one.
QString WhyNotOpened(const QString& name, const QFile& file) {
    const QFileInfo info(name);
    if (!info.exists()) return "нет такого файла";
    if (info.isDir()) return "это папка, а не файл";
    if (!info.isReadable()) return "нет права на чтение";
    return file.errorString();
}

} // namespace

bool OpenInput(QFile& file, const QString& name, std::FILE* in, std::FILE* err) {
    if (name == "-") {
        if (file.open(in, QIODevice::ReadOnly)) return true;
    } else if (!QFileInfo(name).isDir()) {
        file.setFileName(name);
        if (file.open(QIODevice::ReadOnly)) return true;
    }
    Say(err, QString("не удалось открыть файл «%1»: %2").arg(name, WhyNotOpened(name, file)));
    return false;
}
