#pragma once

#include <QByteArray>

class QTextDocument;

// The whole document as RTF, in the form WordPad writes: {\rtf1\ansi\ansicpg1251\deff0, a font
// table with each font's \fcharset, a colour table, character and paragraph formatting,
// bullets as {\pntext…}{\*\pn…}, and characters outside a font's code page as \uN?.
QByteArray WriteRtf(const QTextDocument& document);
