#pragma once

#include <QString>

class QTextDocument;

// Lines of a document as the text control counts them: each paragraph is a line, or, when
// words are wrapped, each line of the laid-out paragraph. Positions count a paragraph break
// as one character.
class LineMap {
public:
    LineMap(const QTextDocument& document, bool wrapped) : doc_(document), wrapped_(wrapped) {}

    int Count() const;
    int LineOf(int position) const;
    int Start(int line) const; // -1 past the last line
    int Length(int line) const;
    QString Text(int line) const;

private:
    struct Span {
        int start = -1;
        int length = 0;
    };
    Span Find(int line) const;
    void EnsureLaidOut() const;

    const QTextDocument& doc_;
    bool wrapped_;
};
