#pragma once

#include "codepage/line_breaks.h"
#include "codepage/tconversion.h"

#include <bitset>
#include <optional>

// A load through a converter that notes on the way what the file was like: how it ends its
// lines and which bytes of the text it holds.
class WatchedLoad : public TConversion {
public:
    explicit WatchedLoad(TConversion& inner) : inner_(inner) {}

    qint64 ReadChunk(QIODevice& stream, char* buffer, qint64 size) override;
    void DecodeText(const char* bytes, qsizetype length, QString& out) override {
        inner_.DecodeText(bytes, length, out);
    }
    void FinishText(QString& out) override { inner_.FinishText(out); }
    bool DisplayBytes() const override { return inner_.DisplayBytes(); }
    // A load only reads.
    bool CanWrite() const override { return false; }

    std::optional<LineBreakStyle> Breaks() const { return breaks_.Style(); }
    // The bytes of the text read (after the converter), each value once.
    const std::bitset<256>& Seen() const { return seen_; }

private:
    TConversion& inner_;
    LineBreakCounter breaks_;
    std::bitset<256> seen_;
};
