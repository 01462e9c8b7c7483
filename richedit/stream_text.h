#pragma once

#include "codepage/tconversion.h"

#include <QIODevice>

// What a document file needs of the text that shows it: the text read from and written to a
// byte stream through a given converter, the modified flag and the caret. The text control
// offers it; a document session drives it without knowing the widget.
class TStreamText {
public:
    virtual ~TStreamText() = default;

    // Replaces the text by the stream read through `conversion`: RTF when `plainText` is off
    // (falling back to plain text), plain text otherwise. Throws EStreamError.
    virtual void LoadText(QIODevice& stream, bool plainText, TConversion& conversion) = 0;
    // Writes the whole text. Throws EStreamError.
    virtual void SaveText(QIODevice& stream, bool plainText, TConversion& conversion) const = 0;

    virtual bool IsModified() const = 0;
    virtual void MarkModified(bool modified) = 0;
    virtual int Caret() const = 0;
    virtual void PlaceCaret(int position) = 0;
    virtual void ClearText() = 0;
};
