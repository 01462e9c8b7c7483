#include "tools/convert_command.h"

#include "codepage/sysbib.h"
#include "codepage/tconv.h"
#include "core/font_attributes.h"
#include "core/stream_error.h"
#include "platform/errno_text.h"
#include "platform/file_saver.h"
#include "platform/special_output.h"
#include "richedit/text_stream.h"
#include "tools/convert_input.h"

#include <QFile>
#include <QFont>
#include <QTextDocument>

#include <sys/stat.h>

#include <memory>

namespace {

const char* const kUsage =
    "Использование: quorvane-convert [--pdos] --from КОДИРОВКА --to КОДИРОВКА ВХОД ВЫХОД\n"
    "  КОДИРОВКА: dos win koi mac iso rtf или 0…5; «-» вместо файла — стандартный ввод или "
    "вывод.\n";

void Say(std::FILE* err, const QString& message) {
    std::fprintf(err, "quorvane-convert: %s\n", message.toUtf8().constData());
}

struct Arguments {
    bool pdos = false;
    int from = -1;
    int to = -1;
    QString input;
    QString output;
};

// Returns an error message, or an empty string when the arguments are complete.
QString Parse(const QStringList& args, Arguments& parsed) {
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--pdos") {
            parsed.pdos = true;
        } else if (a == "--from" || a == "--to") {
            if (i + 1 >= args.size()) return QString("не указана кодировка после %1").arg(a);
            const QString name = args[++i];
            const std::optional<int> code = ParseCodePageName(name);
            if (!code) return QString("неизвестная кодировка «%1»").arg(name);
            (a == "--from" ? parsed.from : parsed.to) = *code;
        } else if (a.startsWith("--")) {
            return QString("неизвестный ключ «%1»").arg(a);
        } else {
            files.append(a);
        }
    }
    if (parsed.from < 0 || parsed.to < 0) return "нужны обе кодировки: --from и --to";
    if (files.size() != 2) return "нужны два файла: откуда и куда";
    parsed.input = files[0];
    parsed.output = files[1];
    return {};
}

// What the output was before the conversion, for what a failure says of it.
enum class OutputKind { Missing, File, Stream };

OutputKind KindOfOutput(const QString& output) {
    if (output == "-") return OutputKind::Stream;
    const QByteArray native = QFile::encodeName(output);
    if (DescriptorOfName(native)) return OutputKind::Stream;
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return OutputKind::Missing;
    return S_ISREG(st.st_mode) ? OutputKind::File : OutputKind::Stream;
}

QString WhatBecameOf(OutputKind kind, const QString& output) {
    switch (kind) {
    case OutputKind::Missing: return QString("файл «%1» не создан").arg(output);
    case OutputKind::File: return QString("файл «%1» не изменён").arg(output);
    case OutputKind::Stream:
        if (output == "-") return "на стандартный вывод попала только часть текста";
        return QString("в «%1» попала только часть текста").arg(output);
    }
    return {};
}

// The editor's default font: RTF written here names it for text that has no font of its own,
// as the window's save does.
QFont EditorDefaultFont() {
    const TFontAttributes editor;
    QFont font(editor.Name);
    font.setPointSize(editor.Size);
    return font;
}

QString Reason(int error, const QString& otherwise) {
    return error != 0 ? ErrnoText(error) : otherwise;
}

// Standard output is written as it goes; anything else through the file writer, which
// replaces a file only once it is whole and writes a device, FIFO or socket as it is.
SaveResult WriteOutput(const QString& output, std::FILE* standardOutput, const WriteText& write) {
    if (output != "-") return SaveFile(output, write, TempDirectory());
    std::fflush(standardOutput);
    return SaveFile("/dev/fd/" + QString::number(fileno(standardOutput)), write, QString());
}

} // namespace

bool NeedsDocument(const QStringList& arguments) {
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if ((arguments[i] == "--from" || arguments[i] == "--to") &&
            ParseCodePageName(arguments[i + 1]) == rcRtf)
            return true;
    return false;
}

std::optional<int> ParseCodePageName(const QString& name) {
    static const char* const kNames[] = {"dos", "win", "koi", "mac", "iso", "rtf"};
    for (int code = 0; code < 6; ++code)
        if (name.compare(QLatin1String(kNames[code]), Qt::CaseInsensitive) == 0) return code;
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok && IsValidRusCode(number)) return number;
    return std::nullopt;
}

int RunConvertCommand(const QStringList& arguments, std::FILE* in, std::FILE* out, std::FILE* err) {
    Arguments args;
    if (const QString problem = Parse(arguments, args); !problem.isEmpty()) {
        Say(err, problem);
        std::fputs(kUsage, err);
        return 2;
    }
    if (args.output.isEmpty()) {
        Say(err, "не указано имя выходного файла");
        return 1;
    }
    QString problem;
    const std::unique_ptr<FdDevice> input = OpenConvertInput(args.input, in, problem);
    if (!input) {
        Say(err, problem);
        return 1;
    }

    const TConvState from{TRusCode(args.from), args.pdos};
    const TConvState to{TRusCode(args.to), args.pdos};
    TConv reading(from);
    TConv writing(to);
    bool readFailed = false;
    const WriteText convert = [&](QIODevice& output) {
        try {
            if (args.from == rcRtf || args.to == rcRtf) {
                // Through a document, exactly as the window loads and saves.
                QTextDocument document;
                document.setDefaultFont(EditorDefaultFont());
                text_stream::Load(document, *input, args.from != rcRtf, reading);
                text_stream::Save(document, output, args.to != rcRtf, writing);
            } else {
                text_stream::ConvertPlain(*input, reading, output, writing);
            }
        } catch (const EStreamReadError&) {
            readFailed = true;
            throw;
        }
    };

    const OutputKind kind = KindOfOutput(args.output);
    const SaveResult saved = WriteOutput(args.output, out, convert);
    if (saved.Saved()) return 0;
    if (readFailed) {
        Say(err, QString("ошибка чтения %1: %2; %3")
                     .arg(args.input == "-" ? QString("стандартного ввода")
                                            : QString("файла «%1»").arg(args.input),
                          Reason(input->LastError(), "файл прочитан не до конца"),
                          WhatBecameOf(kind, args.output)));
    } else if (saved.outcome == SaveOutcome::CannotOpen) {
        Say(err, QString("не удалось создать файл «%1»: %2")
                     .arg(args.output, Reason(saved.error, "ошибка открытия")));
    } else if (!saved.recoveryCopy.isEmpty()) {
        Say(err, QString("ошибка при записи файла «%1»: %2; файл записан не полностью, весь "
                         "текст сохранён в «%3»")
                     .arg(args.output, Reason(saved.error, "запись прервана"), saved.recoveryCopy));
    } else {
        Say(err, QString("ошибка при записи файла «%1»: %2; %3")
                     .arg(args.output, Reason(saved.error, "запись прервана"),
                          WhatBecameOf(kind, args.output)));
    }
    return 1;
}
