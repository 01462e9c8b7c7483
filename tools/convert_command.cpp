/*
 * Converts one input to one output between the Russian code pages, or hands `--detect` to the
 * detector command, and returns 0 when done, 1 on a read or write failure and 2 on bad arguments.
 * Parse fills Arguments. OpenConvertInput opens the input, and with `--from auto` the whole input
 * is read into a buffer whose bytes choose the code page. The conversion runs inside a WriteText
 * callback given to SaveFile, which takes one of three paths: plain to RTF, through a
 * QTextDocument when either side is RTF, or plain to plain. A failure message joins the error with
 * what became of the output, judged from its kind before writing.
 */
#include "tools/convert_command.h"

#include "about/program_info.h"
#include "codepage/detector.h"
#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "codepage/tconv.h"
#include "core/font_attributes.h"
#include "core/stream_error.h"
#include "platform/errno_text.h"
#include "platform/file_name.h"
#include "platform/file_saver.h"
#include "platform/special_output.h"
#include "richedit/plain_rtf_writer.h"
#include "richedit/text_stream.h"
#include "tools/convert_input.h"
#include "tools/detect_command.h"
#include "tools/tool_output.h"

#include <QBuffer>
#include <QFont>
#include <QTextDocument>

#include <sys/stat.h>

#include <memory>

namespace {

// Printed to err after an argument error, and to out, followed by kHelp, for `--help`.
const char* const kUsage =
    "Использование: quorvane-convert [--pdos] --from КОДИРОВКА --to КОДИРОВКА ВХОД ВЫХОД\n"
    "               quorvane-convert --detect ФАЙЛ...\n"
    "  КОДИРОВКА: dos win koi mac iso rtf utf8 или 0…6; --from auto — определить по тексту.\n"
    "  «-» вместо файла — стандартный ввод или вывод.\n"
    "  --detect: для каждого файла строка «имя, кодировка, уверенность 0…1».\n";

// Kept apart from -1, which in Arguments means "not given", and from every code ParseCodePageName
// can return, so Parse accepts it as a given `--from`.
constexpr int kAutoCode = -2; // --from auto

const char* const kHelp =
    "\nПерекодирует файл из одной кодировки русского текста в другую так же, как Quorvane\n"
    "читает и сохраняет тексты (концы строк становятся CR LF).\n"
    "\n"
    "  --from КОДИРОВКА  кодировка входного файла (auto — определить по тексту)\n"
    "  --to КОДИРОВКА    кодировка выходного файла\n"
    "  --pdos            псевдографика MS-DOS похожими знаками Windows-1251\n"
    "  --detect ФАЙЛ...  для каждого файла строка: имя, кодировка, уверенность 0…1\n"
    "  --help            эта справка\n"
    "  --version         версия программы\n"
    "\n"
    "Кодировки: dos (MS-DOS 866), win (Windows 1251), koi (KOI-8R), mac (Macintosh),\n"
    "iso (ISO 8859-5), rtf (RTF) или их номера 0…5.\n"
    "Выходной файл заменяется только записанным целиком. Код возврата: 0 — готово,\n"
    "1 — ошибка чтения или записи, 2 — неверные аргументы.\n";

// A code of -1 means the key was absent; `from` may also hold kAutoCode until RunConvertCommand
// replaces it with the detected code.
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
    // Keys may come in any order and a later `--from` or `--to` overrides an earlier one; any word
    // not starting with "--", "-" included, is taken as a file.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--pdos") {
            parsed.pdos = true;
        } else if (a == "--detect") {
            parsed.detect = true;
        } else if (a == "--from" || a == "--to") {
            if (i + 1 >= args.size()) return QString("не указана кодировка после %1").arg(a);
            const QString name = args[++i];
            // "auto" is accepted only after `--from`; `--to auto` reaches ParseCodePageName, finds
            // no match and is reported as an unknown code page.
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
    // With `--detect` no other key may be given and at least one file is needed; every plain word
    // then counts as a file to detect.
    if (parsed.detect) {
        if (parsed.from != -1 || parsed.to != -1 || parsed.pdos)
            return "--detect не сочетается с другими ключами";
        if (files.isEmpty()) return "не указаны файлы для --detect";
        parsed.files = files;
        return {};
    }
    // `from == -1` lets kAutoCode (-2) through, while `to` must be a real code; for example
    // "--from dos --to win a.txt" fails here on the file count.
    if (parsed.from == -1 || parsed.to < 0) return "нужны обе кодировки: --from и --to";
    if (files.size() != 2) return "нужны два файла: откуда и куда";
    parsed.input = files[0];
    parsed.output = files[1];
    return {};
}

// What the output was before the conversion, for what a failure says of it.
enum class OutputKind { Missing, File, Stream };

// A regular file, including one reached through a symbolic link since stat follows it, is File; a
// name stat cannot find is Missing; "-", a name DescriptorOfName recognizes, and any other kind of
// file are Stream.
OutputKind KindOfOutput(const QString& output) {
    if (output == "-") return OutputKind::Stream;
    const QByteArray native = NameBytes(output);
    if (DescriptorOfName(native)) return OutputKind::Stream;
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return OutputKind::Missing;
    return S_ISREG(st.st_mode) ? OutputKind::File : OutputKind::Stream;
}

// A missing file stays uncreated and a regular file stays unchanged, because the writer replaces a
// file only once it is whole; a stream may already hold part of the text.
QString WhatBecameOf(OutputKind kind, const QString& output) {
    switch (kind) {
    case OutputKind::Missing: return QString("файл «%1» не создан").arg(DisplayName(output));
    case OutputKind::File: return QString("файл «%1» не изменён").arg(DisplayName(output));
    case OutputKind::Stream:
        if (output == "-") return "на стандартный вывод попала только часть текста";
        return QString("в «%1» попала только часть текста").arg(DisplayName(output));
    }
    return {};
}

// The editor's default font: RTF written here names it for text that has no font of its own,
// as the window's save does.
QFont EditorDefaultFont() {
    // Name and point size come from a default-constructed TFontAttributes.
    const TFontAttributes editor;
    QFont font(editor.Name);
    font.setPointSize(editor.Size);
    return font;
}

// Errno text when the error is nonzero, the given wording otherwise, for failures that carry no
// errno.
QString Reason(int error, const QString& otherwise) {
    return error != 0 ? ErrnoText(error) : otherwise;
}

// Standard output is written as it goes; anything else through the file writer, which
// replaces a file only once it is whole and writes a device, FIFO or socket as it is.
SaveResult WriteOutput(const QString& output, std::FILE* standardOutput, const WriteText& write) {
    // Standard output is flushed first, so bytes already buffered by the stream come before the
    // ones written through its descriptor's /dev/fd name.
    if (output != "-") return SaveFile(output, write, TempDirectory());
    std::fflush(standardOutput);
    return SaveFile("/dev/fd/" + QString::number(fileno(standardOutput)), write, QString());
}

} // namespace

// True when a `--from` or `--to` value names rtf, or `--from` is auto. The loop stops one short of
// the end, so a key without a value is ignored, and no other validation happens here.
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
// The index is the code, so ParseCodePageName("koi") returns 2 and CodePageName(5) returns "rtf".
const char* const kCodePageNames[kRusCodeCount] = {"dos", "win", "koi", "mac",
                                                   "iso", "rtf", "utf8"};
}

// A code IsValidRusCode rejects is shown as its number, e.g. 9 gives "9".
QString CodePageName(int code) {
    return IsValidRusCode(code) ? QString::fromLatin1(kCodePageNames[code]) : QString::number(code);
}

// Names are tried first, case-insensitively ("WIN" gives 1); then a number, accepted only when
// IsValidRusCode holds; anything else gives nullopt.
std::optional<int> ParseCodePageName(const QString& name) {
    for (int code = 0; code < kRusCodeCount; ++code)
        if (name.compare(QLatin1String(kCodePageNames[code]), Qt::CaseInsensitive) == 0)
            return code;
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok && IsValidRusCode(number)) return number;
    return std::nullopt;
}

int RunConvertCommand(const QStringList& arguments, std::FILE* in, std::FILE* out, std::FILE* err) {
    // Checked before parsing, so `--help` or `-h` anywhere wins even among otherwise wrong
    // arguments.
    if (arguments.contains("--help") || arguments.contains("-h")) {
        std::fputs(kUsage, out);
        std::fputs(kHelp, out);
        return 0;
    }
    if (arguments.contains("--version")) {
        std::fprintf(out, "quorvane-convert (%s) %s\n%s\n",
                     program_info::ProductName().toUtf8().constData(),
                     program_info::Version().toUtf8().constData(),
                     program_info::Copyright().toUtf8().constData());
        return 0;
    }
    Arguments args;
    if (const QString problem = Parse(arguments, args); !problem.isEmpty()) {
        Say(err, problem);
        std::fputs(kUsage, err);
        return 2;
    }
    if (args.detect) return RunDetectCommand(args.files, in, out, err);
    // Reached when the second file is given as an empty string.
    if (args.output.isEmpty()) {
        Say(err, "не указано имя выходного файла");
        return 1;
    }
    QString problem;
    const std::unique_ptr<FdDevice> opened = OpenConvertInput(args.input, in, problem);
    if (!opened) {
        Say(err, problem);
        return 1;
    }
    QIODevice* input = opened.get();
    QBuffer detected; // the input of --from auto, read whole to look at its start
    // The input is read whole, then the code page is detected from those bytes. A read error is
    // reported before any output exists, so WhatBecameOf describes the output as it stands.
    if (args.from == kAutoCode) {
        detected.setData(opened->readAll());
        if (opened->LastError() != 0) {
            Say(err, QString("ошибка чтения файла «%1»: %2; %3")
                         .arg(DisplayName(args.input), ErrnoText(opened->LastError()),
                              WhatBecameOf(KindOfOutput(args.output), args.output)));
            return 1;
        }
        detected.open(QIODevice::ReadOnly);
        input = &detected;
        const detector::Detection found = detector::DetectCodePage(detected.data());
        args.from = found.best();
        // Only a warning: the conversion still proceeds with the best guess, and text without
        // Cyrillic is converted silently.
        if (found.hasCyrillic && !found.confident())
            Say(err, QString("кодировка файла «%1» определена неуверенно: %2 (%3)")
                         .arg(DisplayName(args.input), CodePageName(args.from),
                              QString::number(found.confidence(), 'f', 2)));
    }

    // `--pdos` applies to both directions.
    const TConvState from{TRusCode(args.from), args.pdos};
    const TConvState to{TRusCode(args.to), args.pdos};
    TConv reading(from);
    TConv writing(to);
    bool readFailed = false;
    // SaveFile calls this with its output device. A read error is recorded and rethrown, so the
    // save fails and the message below blames the input rather than the output.
    const WriteText convert = [&](QIODevice& output) {
        try {
            // Plain input to RTF is streamed paragraph by paragraph; every other case involving
            // RTF (RTF to RTF, RTF to plain) goes through a whole document.
            if (args.from != rcRtf && args.to == rcRtf) {
                // As the window saves a loaded text, but a paragraph at a time.
                text_stream::ConvertPlainToRtf(*input, reading, output, writing,
                                               EditorDefaultFont());
            } else if (args.from == rcRtf || args.to == rcRtf) {
                // Through a document, exactly as the window loads and saves.
                QTextDocument document;
                document.setDefaultFont(EditorDefaultFont());
                // The third argument is true when the side is plain text, as in the window's load
                // and save.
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

    // Taken before writing, because a write, even a partial one, can create the file and change
    // what it was.
    const OutputKind kind = KindOfOutput(args.output);
    const SaveResult saved = WriteOutput(args.output, out, convert);
    if (saved.Saved()) return 0;
    // Read failures take precedence over the write outcome they caused.
    if (readFailed) {
        Say(err, QString("ошибка чтения %1: %2; %3")
                     .arg(args.input == "-" ? QString("стандартного ввода")
                                            : QString("файла «%1»").arg(DisplayName(args.input)),
                          Reason(opened->LastError(), "файл прочитан не до конца"),
                          WhatBecameOf(kind, args.output)));
    } else if (saved.outcome == SaveOutcome::CannotOpen) {
        Say(err, QString("не удалось создать файл «%1»: %2")
                     .arg(DisplayName(args.output), Reason(saved.error, "ошибка открытия")));
    } else if (!saved.recoveryCopy.isEmpty()) {
        Say(err, QString("ошибка при записи файла «%1»: %2; файл записан не полностью, весь "
                         "текст сохранён в «%3»")
                     .arg(DisplayName(args.output), Reason(saved.error, "запись прервана"),
                          DisplayName(saved.recoveryCopy)));
    } else {
        Say(err, QString("ошибка при записи файла «%1»: %2; %3")
                     .arg(DisplayName(args.output), Reason(saved.error, "запись прервана"),
                          WhatBecameOf(kind, args.output)));
    }
    return 1;
}
