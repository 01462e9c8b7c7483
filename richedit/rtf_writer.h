#pragma once

#include <QByteArray>

class QTextDocument;

// The whole document as RTF, in the form WordPad writes: {\rtf1\ansi\ansicpg1251\deff0, a font
// table with each font's \fcharset, a colour table, character and paragraph formatting; lists
// as Word writes them (a list table, \lsN\ilvlN and the marker in {\listtext…}); characters
// of a font's code page as \uN\'hh (Unicode for the readers that know it, the byte for those
// that do not), the others as \uN\'3f.
QByteArray WriteRtf(const QTextDocument& document);
