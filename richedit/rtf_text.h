#pragma once

#include <QByteArray>
#include <QStringView>

// Characters as RTF writes them.
namespace rtf {

// Appends the byte as \'hh.
void AppendHexByte(QByteArray& out, unsigned char byte);

// Appends the characters as they stand in RTF, in a font of the given \fcharset: ASCII as it
// is, \ { } escaped, a tab as \tab, a line separator as \line; the others as \uN for the
// readers that know Unicode, followed by what the rest shows: the byte of the font's code
// page when it has the character, else "?" as \'3f (a literal "?" some readers take for
// text of its own). An embedded object and NUL have no RTF form here and are left out.
void AppendText(QByteArray& out, QStringView text, int charset);

} // namespace rtf
