#include "tools/convert_command.h"

#include "codepage/detector.h"
#include "codepage/tconv.h"
#include "richedit/stream_error.h"
#include "richedit/text_stream.h"
#include "tools/detect_command.h"
#include "tools/tool_output.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTextDocument>

#include <memory>

namespace {

const char* const kUsage =
    "Использование: quorvane-convert [--pdos] --from КОДИРОВКА --to КОДИРОВКА ВХОД ВЫХОД\n"
    "               quorvane-convert --detect ФАЙЛ...\n"
    "  КОДИРОВКА: dos win koi mac iso rtf или 0…5; --from auto — определить по тексту.\n"
    "  «-» вместо файла — стандартный ввод или вывод.\n"
    "  --detect: для каждого файла строка «имя, кодировка, уверенность 0…1».\n";

constexpr int kAutoCode = -2; // --from auto

struct Arguments {
    bool pdos = false;
    bool detect = false;
    int from = -1;
    int to = -1;
    QString input;
    QString output;
    QStringList files; // of --detect
};

// Returns an error message, or an empty string when the arguments are complete.
QString Parse(const QStringList& args, Arguments& parsed) {
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--pdos") {
            parsed.pdos = true;
        } else if (a == "--detect") {
            parsed.detect = true;
        } else if (a == "--from" || a == "--to") {
            if (i + 1 >= args.size()) return QString("не указана кодировка после %1").arg(a);
            const QString name = args[++i];
            if (a == "--from" && name.compare("auto", Qt::CaseInsensitive) == 0) {
                parsed.from = kAutoCode;
                continue;
            }
            const std::optional<int> code = ParseCodePageName(name);
            if (!code) return QString("неизвестная кодировка «%1»").arg(name);
            (a == "--from" ? parsed.from : parsed.to) = *code;
        } else if (a.startsWith("--")) {
            return QString("неизвестный ключ «%1»").arg(a);
        } else {
            files.append(a);
        }
    }
    if (parsed.detect) {
        if (parsed.from != -1 || parsed.to != -1 || parsed.pdos)
            return "--detect не сочетается с другими ключами";
        if (files.isEmpty()) return "не указаны файлы для --detect";
        parsed.files = files;
        return {};
    }
    if (parsed.from == -1 || parsed.to < 0) return "нужны обе кодировки: --from и --to";
    if (files.size() != 2) return "нужны два файла: откуда и куда";
    parsed.input = files[0];
    parsed.output = files[1];
    return {};
}

} // namespace

bool NeedsDocument(const QStringList& arguments) {
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "--from" && arguments[i] != "--to") continue;
        // A file of unknown code page may turn out to be RTF.
        if (ParseCodePageName(arguments[i + 1]) == rcRtf ||
            (arguments[i] == "--from" &&
             arguments[i + 1].compare("auto", Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

namespace {
const char* const kCodePageNames[] = {"dos", "win", "koi", "mac", "iso", "rtf"};
}

QString CodePageName(int code) {
    return IsValidRusCode(code) ? QString::fromLatin1(kCodePageNames[code]) : QString::number(code);
}

std::optional<int> ParseCodePageName(const QString& name) {
    for (int code = 0; code < 6; ++code)
        if (name.compare(QLatin1String(kCodePageNames[code]), Qt::CaseInsensitive) == 0)
            return code;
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
    if (args.detect) return RunDetectCommand(args.files, in, out, err);

    QFile inputFile;
    QBuffer detected; // the input of --from auto, read whole to look at its start
    QIODevice* input = &inputFile;
    if (!OpenInput(inputFile, args.input, in, err)) return 1;
    if (args.from == kAutoCode) {
        detected.setData(inputFile.readAll());
        if (inputFile.error() != QFileDevice::NoError) {
            Say(err, QString("не удалось прочитать файл «%1»: %2")
                         .arg(args.input, inputFile.errorString()));
            return 1;
        }
        detected.open(QIODevice::ReadOnly);
        input = &detected;
        const detector::Detection found = detector::DetectCodePage(detected.data());
        args.from = found.best();
        if (found.hasCyrillic && !found.confident())
            Say(err, QString("кодировка файла «%1» определена неуверенно: %2 (%3)")
                         .arg(args.input, CodePageName(args.from),
                              QString::number(found.confidence(), 'f', 2)));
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
            text_stream::Load(document, *input, args.from != rcRtf, reading);
            text_stream::Save(document, *output, args.to != rcRtf, writing);
        } else {
            text_stream::ConvertPlain(*input, reading, *output, writing);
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
