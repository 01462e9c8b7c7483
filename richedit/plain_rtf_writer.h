#pragma once

#include "codepage/tconversion.h"

#include <QIODevice>

class QFont;

namespace text_stream {

// Writes a plain text as RTF a chunk at a time, in constant memory: the stream read to its end
// through `reading` (every line break a paragraph break, as LoadPlainText reads it) goes to
// `out` through `writing` as the very bytes WriteRtf gives for the document LoadPlainText would
// make of it, with `defaultFont` as the document's default font. Throws EStreamReadError when
// the input fails before its end (what was written by then is only a part of the text) and
// EStreamError when the output does not take every byte.
void ConvertPlainToRtf(QIODevice& in, TConversion& reading, QIODevice& out, TConversion& writing,
                       const QFont& defaultFont);

} // namespace text_stream
