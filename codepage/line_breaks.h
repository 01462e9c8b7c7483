#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Turns every line break of a byte stream (CR LF, a lone CR or a lone LF) into one given
// break sequence. It is fed chunk by chunk and remembers a CR at the end of a chunk, so a
// CR LF pair split between two chunks still makes one break.
class LineBreakNormalizer {
public:
    explicit LineBreakNormalizer(QByteArrayView lineBreak) : lineBreak_(lineBreak) {}

    // Appends the normalised bytes of the chunk to `out`.
    void Feed(const char* bytes, qsizetype length, QByteArray& out);

private:
    QByteArrayView lineBreak_;
    bool afterCR_ = false;
};
