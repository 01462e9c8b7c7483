#pragma once

#include "codepage/tconversion.h"

#include <QIODevice>
#include <QTextDocument>

// Reading and writing a whole document as a byte stream through a converter: the text
// control's stream load and save, kept apart from the widget so that tools and tests use
// the very same path.
namespace text_stream {

// Size of the chunks handed to the converter.
inline constexpr qint64 kChunkSize = 64 * 1024;

// Replaces the document's text by the stream read to its end through the converter, which
// also turns its bytes into characters; every line break becomes a paragraph break. The new text is
// unmodified and has nothing to undo. A stream that fails before its end throws
// EStreamReadError and leaves the document empty.
void LoadPlainText(QTextDocument& document, QIODevice& stream, TConversion& conversion);

// Writes the document's text through the converter, with its line break (CR LF unless it
// says otherwise) between paragraphs.
// Throws EStreamError when the stream does not take every byte.
void WritePlainText(const QTextDocument& document, QIODevice& stream, TConversion& conversion);

// Re-encodes a plain text from one stream to another exactly as loading it and saving it
// again would, a chunk at a time in constant memory. Throws EStreamError when the output
// does not take every byte.
void ConvertPlain(QIODevice& in, TConversion& reading, QIODevice& out, TConversion& writing);

// The control's stream load: RTF when `plainText` is off (falling back to plain text from
// where the load began), plain text otherwise. A stream that fails before its end throws
// EStreamReadError and leaves the document empty: a failed load, never a shorter text.
void Load(QTextDocument& document, QIODevice& stream, bool plainText, TConversion& conversion);

// The control's stream save. Throws EStreamError on failure.
void Save(const QTextDocument& document, QIODevice& stream, bool plainText,
          TConversion& conversion);

} // namespace text_stream
