#pragma once

#include <QByteArray>
#include <QString>

// The display code page, Windows 1251, and Unicode, in which the text control holds it.
// Every byte has its own character (0x98, unassigned in 1251, is U+0098), so bytes read
// and written back without an edit come out unchanged.
namespace cp1251 {

char16_t ToUnicode(unsigned char byte);

// The 1251 byte of a character; '?' for a character that 1251 lacks.
unsigned char FromUnicode(char16_t ch);

// Appends the characters of `length` bytes to `out`.
void AppendDecoded(QString& out, const char* bytes, qsizetype length);

// Appends the 1251 bytes of `length` characters to `out`.
void AppendEncoded(QByteArray& out, const QChar* chars, qsizetype length);

} // namespace cp1251
