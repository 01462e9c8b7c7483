#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names as the bytes they are. Linux names are bytes; most are UTF-8, but a name from an
// old archive is often in Windows-1251 ("\xcf\xf0\xe8\xe2\xe5\xf2.txt"), which Qt decodes with
// replacement characters and so can never open again. Here a name is a QString all the same:
// its UTF-8 is decoded as usual, and every byte that is not part of well-formed UTF-8 becomes
// the lone surrogate U+DC00 + byte (U+DC80…U+DCFF), which NameBytes turns back into that byte.
// For a name in UTF-8 both are exactly QFile::decodeName and QFile::encodeName.
//
// Well-formed means what RFC 3629 allows: no overlong forms, no encoded surrogates, nothing
// past U+10FFFF. So ED B2 80 (U+DC80 written as if it were a character) is three escaped bytes,
// not the escape of 0x80: every byte string has exactly one name, and its bytes come back.
//
// A name that can carry escapes must never be given to Qt's file classes (QFile, QFileInfo,
// QDir), which would write U+FFFD in their place; file_by_name.h opens, examines and removes
// files by their bytes.

QString NameFromBytes(const QByteArray& bytes);
QByteArray NameBytes(const QString& name);

// Whether the name holds a byte that is not UTF-8.
bool HasEscapedBytes(const QString& name);

// The byte an escape stands for, or -1 for any other character (a paired surrogate included).
inline int EscapedByte(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    if (c < 0xDC80 || c > 0xDCFF) return -1;
    if (i > 0 && name[i - 1].isHighSurrogate()) return -1;
    return c - 0xDC00;
}

// The program's arguments after the first, as names.
QStringList ArgumentsFromBytes(int argc, const char* const* argv);

// The value of an environment variable as a name (PATH, a folder); empty when unset.
QString NameFromEnvironment(const char* variable);

// The current directory, as a name; empty when it cannot be told.
QString CurrentDirectory();

// The folder part of a path ("/a/b" for "/a/b/c", "/" for "/c", "." for "c") and the last
// part ("c"); string work only, so escapes stay.
QString DirectoryOf(const QString& path);
QString LastPartOf(const QString& path);

// `name` made absolute against `base` (itself absolute) and cleaned of "." and ".." parts.
QString AbsoluteName(const QString& name, const QString& base);
