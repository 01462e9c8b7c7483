#pragma once

#include "richedit/format_range.h"

class QTextDocument;

// What the printer component needs of a text: its length in character positions, and the
// format range: draw from range->first as much as the body holds and return the first position
// not drawn (or -1); without a request, let go of what was laid out for printing.
class TPrintableText {
public:
    virtual ~TPrintableText() = default;
    virtual int TextLength() const = 0;
    virtual int FormatRange(const TFormatRange* range) = 0;
};

// A document as a printable text.
class TDocumentText : public TPrintableText {
public:
    explicit TDocumentText(const QTextDocument& document);
    int TextLength() const override;
    int FormatRange(const TFormatRange* range) override;

private:
    TDocumentFormatter formatter_;
};
