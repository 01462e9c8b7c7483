#include "tools/convert_command.h"

#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/text_stream.h"

#include <QFile>
#include <QSaveFile>
#include <QTextDocument>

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
    QFile input;
    const bool inputOpened = args.input == "-"
                                 ? input.open(in, QIODevice::ReadOnly)
                                 : (input.setFileName(args.input), input.open(QIODevice::ReadOnly));
    if (!inputOpened) {
        Say(err, QString("не удалось открыть файл «%1»: %2").arg(args.input, input.errorString()));
        return 1;
    }

    // A file is replaced only once it is whole; standard output is written as it goes.
    std::unique_ptr<QIODevice> output;
    if (args.output == "-") {
        auto file = std::make_unique<QFile>();
        if (!file->open(out, QIODevice::WriteOnly)) return 1;
        output = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(args.output);
        if (!file->open(QIODevice::WriteOnly)) {
            Say(err,
                QString("не удалось создать файл «%1»: %2").arg(args.output, file->errorString()));
            return 1;
        }
        output = std::move(file);
    }

    const TConvState from{TRusCode(args.from), args.pdos};
    const TConvState to{TRusCode(args.to), args.pdos};
    TConv reading(from);
    TConv writing(to);
    try {
        if (args.from == rcRtf || args.to == rcRtf) {
            // Through a document, exactly as the window loads and saves.
            QTextDocument document;
            text_stream::Load(document, input, args.from != rcRtf, reading);
            text_stream::Save(document, *output, args.to != rcRtf, writing);
        } else {
            text_stream::ConvertPlain(input, reading, *output, writing);
        }
        if (auto* file = dynamic_cast<QSaveFile*>(output.get())) {
            if (!file->commit()) throw EStreamError("Ошибка при записи файла");
        } else if (auto* plain = dynamic_cast<QFile*>(output.get()); plain && !plain->flush()) {
            throw EStreamError("Ошибка при записи файла");
        }
    } catch (const EStreamError&) {
        if (auto* file = dynamic_cast<QSaveFile*>(output.get())) file->cancelWriting();
        Say(err, QString("ошибка при записи файла «%1»").arg(args.output));
        return 1;
    }
    return 0;
}
