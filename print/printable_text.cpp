/*
 * Adapts a QTextDocument to TPrintableText by passing length and range requests to a
 * TDocumentFormatter.
 */
#include "print/printable_text.h"

#include <QTextDocument>

TDocumentText::TDocumentText(const QTextDocument& document) : formatter_(document) {}

// Minus one leaves out the final paragraph separator that characterCount includes.
int TDocumentText::TextLength() const { return formatter_.Document().characterCount() - 1; }

int TDocumentText::FormatRange(const TFormatRange* range) {
    if (!range) {
        formatter_.Release();
        return 0;
    }
    return formatter_.FormatRange(*range);
}
