#pragma once

#include <QString>
#include <QTextListFormat>

#include <optional>

// Lists as RTF describes them (a level of a \list in the \listtable) and as the document shows
// them (a QTextList with its style, prefix and suffix); the reader and the writer meet here.
namespace rtf {

// Number formats of a list level (\levelnfcN) that the document shows as they are.
inline constexpr int kNfcDecimal = 0;
inline constexpr int kNfcUpperRoman = 1;
inline constexpr int kNfcLowerRoman = 2;
inline constexpr int kNfcUpperLetter = 3;
inline constexpr int kNfcLowerLetter = 4;
inline constexpr int kNfcBullet = 23;
inline constexpr int kNfcNone = 255; // no marker at all: the paragraph is no list item
inline constexpr int kListLevels = 9;

// One level of a list: \levelnfc, \levelstartat and \leveltext without its length, the places
// of the numbers of levels 0 … 8 given as the characters U+0000 … U+0008.
struct ListLevel {
    int numberFormat = kNfcDecimal;
    int startAt = 1;
    QString text;
};

// The level read from a \leveltext group's characters: the first one is the length.
QString LevelTextOfGroup(const QString& characters);

// The document's list for items of `level` of the file's list \lsN `listNumber` (0: of no list
// of the file's list table); nothing when the level shows no marker.
std::optional<QTextListFormat> ListFormatOf(const ListLevel& definition, int level, int listNumber);

// The level a list of the document stands for: what it was read from, else what it shows.
ListLevel LevelOf(const QTextListFormat& format, int level);

// The marker an item shows: "3.", "(c)", "iv)", or the bullet character.
QString MarkerText(const QTextListFormat& format, int number);

} // namespace rtf
