#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reads RTF into a document, replacing its text. Returns false, leaving the document alone,
// when the input is not RTF. Damaged RTF (unbalanced braces, broken escapes, a cut-off end)
// is read as far as it makes sense.
bool ReadRtf(QTextDocument& document, QByteArrayView rtf);
