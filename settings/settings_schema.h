#pragma once

#include "settings/store_keys.h"

#include <QString>
#include <QStringList>

#include <optional>

class TRegistry;

// Every value the program keeps, named once with its type and its default. The names are the
// store's; the defaults are what a reader takes when the value is missing (a reader that must
// take a whole set or nothing, like start-up, says so itself).
template <typename T>
struct StoreValue {
    QString name;
    T byDefault;
};
using StringValue = StoreValue<QString>;
using IntegerValue = StoreValue<int>;
using DoubleValue = StoreValue<double>;

// Reads a value of the open key: nothing when it is missing, whatever its type; the store's
// error (ERegistryException) when it is there with another type.
std::optional<QString> ReadIfPresent(TRegistry& reg, const StringValue& value);
std::optional<int> ReadIfPresent(TRegistry& reg, const IntegerValue& value);
std::optional<double> ReadIfPresent(TRegistry& reg, const DoubleValue& value);

// The value, or its default when missing.
template <typename T>
T ReadOrDefault(TRegistry& reg, const StoreValue<T>& value) {
    return ReadIfPresent(reg, value).value_or(value.byDefault);
}

void Write(TRegistry& reg, const StringValue& value, const QString& data);
void Write(TRegistry& reg, const IntegerValue& value, int data);
void Write(TRegistry& reg, const DoubleValue& value, double data);

// Options: appearance and window placement.
namespace options {
inline const QString& key = store_keys::kOptions;
inline const StringValue Font{"Font", "Courier New"};
inline const IntegerValue Size{"Size", 9};
inline const IntegerValue Charset{"Charset", 204};
inline const IntegerValue FColor{"FColor", 0xC0C0C0};
inline const StringValue FStyle{"FStyle", "000"};
inline const IntegerValue Color{"Color", 0xA00000};
inline const IntegerValue RusCode{"RusCode", 0};
inline const IntegerValue Window{"Window", 0}; // 1 windowed, else maximised
inline const IntegerValue Wrap{"Wrap", 0};
inline const IntegerValue KbdPara{"KbdPara", 0};
inline const IntegerValue PDos{"PDos", 0};
inline const IntegerValue AButt{"AButt", 1};
inline const IntegerValue Top{"Top", 3};
inline const IntegerValue Left{"Left", 3};
inline const IntegerValue Width{"Width", 681};
inline const IntegerValue Height{"Height", 321};
// Read and written each on its own, not with the start-up set (option_flags.h): 1 on.
inline const IntegerValue DetectCode{"DetectCode", 0}; // a new file opens in its likely code page
inline const IntegerValue KeepBreaks{"KeepBreaks", 0}; // a save keeps the file's line breaks
} // namespace options

// Files: the recent-files list, entries 1 … 5.
namespace files {
inline const QString& key = store_keys::kFiles;
inline StringValue Name(int n) { return {QString("File%1").arg(n), {}}; }
inline IntegerValue Code(int n) { return {QString("File%1Kod").arg(n), 0}; }
inline IntegerValue Caret(int n) { return {QString("File%1Pos").arg(n), 0}; }
} // namespace files

// Screens: five saved looks, slot n's values ending in its digit.
namespace screens {
inline const QString& key = store_keys::kScreens;
inline StringValue Font(int n) { return {QString("Font%1").arg(n), "Courier New"}; }
inline StringValue FStyle(int n) { return {QString("FStyle%1").arg(n), "000"}; }
inline IntegerValue FColor(int n) { return {QString("FColor%1").arg(n), 0xC0C0C0}; }
inline IntegerValue Size(int n) { return {QString("Size%1").arg(n), 9}; }
inline IntegerValue Charset(int n) { return {QString("Charset%1").arg(n), 204}; }
inline IntegerValue Color(int n) { return {QString("Color%1").arg(n), 0xA00000}; }
inline IntegerValue Window(int n) { return {QString("Window%1").arg(n), 0}; }
} // namespace screens

// Pages: page numbers, borders and black-and-white printing. Defaults are the printing side's.
namespace pages {
inline const QString& key = store_keys::kPages;
inline const IntegerValue PrintN{"PrintN", 1};
inline const IntegerValue FirstPageN{"FirstPageN", 0};
inline const IntegerValue BeginN{"BeginN", 1};
inline const IntegerValue Position{"Position", 1}; // 0 top, else bottom
inline const IntegerValue Allign{"Allign", 1};     // 0 left, 1 centre, 2 right
inline const IntegerValue TopBorder{"TopBorder", 0};
inline const IntegerValue BottomBorder{"BottomBorder", 0};
inline const IntegerValue LeftBorder{"LeftBorder", 0};
inline const IntegerValue RightBorder{"RightBorder", 0};
inline const IntegerValue BlackWhite{"BlackWhite", 0};
} // namespace pages

// Marges: the printer's margins, written and read as a set of six.
namespace marges {
inline const QString& key = store_keys::kMarges;
// The defaults are the printer component's own margins in millimetres.
inline const DoubleValue MarginLeft{"MarginLeft", 25.0};
inline const DoubleValue MarginTop{"MarginTop", 30.0};
inline const DoubleValue MarginBottom{"MarginBottom", 25.0};
inline const DoubleValue MarginRight{"MarginRight", 15.0};
inline const IntegerValue CodeMeasurement{"CodeMeasurement", 1}; // 1 millimetres, else inches
inline const IntegerValue CodeDirection{"CodeDirection", 1};     // 1 portrait, else landscape
} // namespace marges

// Types and Names: the file-types list (the value names, in the store's order) and, for each
// extension, the open command and the type name of the program that owned it before.
namespace types {
inline const QString& key = store_keys::kTypes;
inline StringValue Command(const QString& ext) { return {ext, {}}; }
} // namespace types
namespace names {
inline const QString& key = store_keys::kNames;
inline StringValue TypeName(const QString& ext) { return {ext, {}}; }
} // namespace names

// MimeTypes and MimeDefaults: what the desktop holds for the taken extensions.
namespace mime_types {
inline const QString& key = store_keys::kMimeTypes;
inline StringValue Of(const QString& ext) { return {ext, {}}; }
} // namespace mime_types
namespace mime_defaults {
inline const QString& key = store_keys::kMimeDefaults;
inline StringValue Before(const QString& mimeType) { return {mimeType, {}}; }
} // namespace mime_defaults

// The classes root: the shell's file types and context-menu entries. `exe` is the full path
// of the running program file, unquoted; an extension is spelled as listed (capitals, no dot).
namespace classes {
inline const StringValue Default{{}, {}}; // every value used here is a key's default value
inline QString ExtKey(const QString& ext) { return "\\." + ext; }
inline QString OwnType(const QString& ext) { return ext + "file"; }
inline QString OpenCommandKey(const QString& type) {
    return "\\" + type + "\\shell\\open\\command";
}
inline QString OpenCommand(const QString& exe) { return exe + " %1"; }
// The keys of the program's own type from the deepest up, pruned in this order.
inline QStringList OwnTypeKeys(const QString& ext) {
    const QString type = "\\" + OwnType(ext);
    return {type + "\\shell\\open\\command", type + "\\shell\\open", type + "\\shell", type};
}
inline const QString kFilesEntry = QStringLiteral("\\*\\shell\\Quorvane");
inline const QString kFilesEntryCommand = QStringLiteral("\\*\\shell\\Quorvane\\command");
inline const QString kFolderEntry = QStringLiteral("\\directory\\shell\\Quorvane");
inline const QString kFolderEntryCommand = QStringLiteral("\\directory\\shell\\Quorvane\\command");
inline const QString kFilesEntryCaption = QStringLiteral("Загрузить в Quorvane");
} // namespace classes
