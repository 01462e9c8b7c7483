#include "tools/detect_command.h"

#include "codepage/detector.h"
#include "codepage/rus_code.h"
#include "tools/convert_command.h"
#include "tools/tool_output.h"

#include <QFile>

int RunDetectCommand(const QStringList& files, std::FILE* in, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const QString& name : files) {
        QFile file;
        if (!OpenInput(file, name, in, err)) {
            status = 1;
            continue;
        }
        const QByteArray start = file.read(detector::kDetectLimit);
        if (file.error() != QFileDevice::NoError) {
            Say(err, QString("не удалось прочитать файл «%1»: %2").arg(name, file.errorString()));
            status = 1;
            continue;
        }
        const detector::Detection found = detector::DetectCodePage(start);
        const QString code = found.hasCyrillic || found.best() == rcRtf ? CodePageName(found.best())
                                                                        : QStringLiteral("-");
        const QString line =
            QString("%1\t%2\t%3\n").arg(name, code, QString::number(found.confidence(), 'f', 2));
        std::fputs(line.toUtf8().constData(), out);
    }
    std::fflush(out);
    return status;
}
