#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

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

// How a file ends its lines.
enum class LineBreakStyle { CrLf, Lf, Cr };

QByteArrayView LineBreakBytes(LineBreakStyle style);
// "CR LF", "LF" or "CR", as the status line shows it.
QString LineBreakName(LineBreakStyle style);

// Counts the line breaks of a byte stream fed chunk by chunk; a CR LF pair split between two
// chunks is one break.
class LineBreakCounter {
public:
    void Feed(const char* bytes, qsizetype length);
    // The style most of the breaks have (CR LF, then LF, on a tie); none without a break.
    std::optional<LineBreakStyle> Style() const;

private:
    qint64 crlf_ = 0;
    qint64 lf_ = 0;
    qint64 cr_ = 0;
    bool afterCR_ = false;
};
