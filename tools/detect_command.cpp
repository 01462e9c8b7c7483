#include "tools/detect_command.h"

#include "codepage/detector.h"
#include "codepage/display_name.h"
#include "codepage/rus_code.h"
#include "platform/errno_text.h"
#include "platform/file_name.h"
#include "tools/convert_command.h"
#include "tools/convert_input.h"
#include "tools/tool_output.h"

int RunDetectCommand(const QStringList& files, std::FILE* in, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const QString& name : files) {
        // Opened as a conversion opens its input: the same checks and the same messages.
        QString problem;
        const std::unique_ptr<FdDevice> file = OpenConvertInput(name, in, problem);
        if (!file) {
            Say(err, problem);
            status = 1;
            continue;
        }
        const QByteArray start = file->read(detector::kDetectLimit);
        if (file->LastError() != 0) {
            Say(err, QString("не удалось прочитать файл «%1»: %2")
                         .arg(DisplayName(name), ErrnoText(file->LastError())));
            status = 1;
            continue;
        }
        const detector::Detection found = detector::DetectCodePage(start);
        const QString code = found.hasCyrillic || found.best() == rcRtf ? CodePageName(found.best())
                                                                        : QStringLiteral("-");
        // The name as the bytes it is, so that a script reading the list can open the file.
        const QString rest =
            QString("\t%1\t%2\n").arg(code, QString::number(found.confidence(), 'f', 2));
        std::fputs((NameBytes(name) + rest.toUtf8()).constData(), out);
    }
    std::fflush(out);
    return status;
}
