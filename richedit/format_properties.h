#pragma once

#include <QTextFormat>

// Values that travel with the document's formats beyond what Qt keeps itself: the exact point
// values of a paragraph's indents and the character set of a character's font (Qt fonts have
// none; RTF writes it as \fcharsetN).
enum FormatProperty : int {
    kFirstIndentPt = QTextFormat::UserProperty + 1,
    kLeftIndentPt,
    kRightIndentPt,
    kCharset,
};
