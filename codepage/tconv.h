#pragma once

#include "codepage/code_page_fit.h"
#include "codepage/converters.h"
#include "codepage/line_breaks.h"
#include "codepage/rus_code.h"
#include "codepage/tconversion.h"
#include "codepage/utf8.h"

// The window-wide settings that decide how a file's bytes are converted. The document
// window owns one; every converter reads it afresh for each chunk.
struct TConvState {
    TRusCode CurrentCode = rcDos;
    bool PDos = false; // MS-DOS 866 with pseudographics look-alikes
    // Written between lines: CR LF, unless a save keeps the file's own breaks.
    LineBreakStyle Breaks = LineBreakStyle::CrLf;
    // What a save puts in place of the characters the code page does not keep; none: the
    // converters' own way (a character 1251 lacks becomes "?", the rest as the tables say).
    const Substitution* Substitute = nullptr;
};

// The converter that reads a file's code page into the display code page and back.
// Returns nullptr where the bytes pass unchanged (1251, RTF, UTF-8 or an unknown index).
ByteConverter ReadingConverter(int code, bool pdos);
ByteConverter WritingConverter(int code, bool pdos);

// Reads and writes the code page of the state: the single-byte code pages through the
// display code page, UTF-8 as characters of its own.
class TConv : public TConversion {
public:
    explicit TConv(const TConvState& state) : state_(state) {}

    qint64 ReadChunk(QIODevice& stream, char* buffer, qint64 size) override;
    qint64 WriteChunk(QIODevice& stream, char* buffer, qint64 size) override;
    bool CanWrite() const override { return IsValidRusCode(state_.CurrentCode); }

    void DecodeText(const char* bytes, qsizetype length, QString& out) override;
    void FinishText(QString& out) override;
    void EncodeText(const QChar* chars, qsizetype length, QByteArray& out) override;
    QByteArrayView LineBreak() const override { return LineBreakBytes(state_.Breaks); }
    bool DisplayBytes() const override { return state_.CurrentCode != rcUtf8; }

    static TConversionFactory Factory(const TConvState& state);

private:
    const TConvState& state_;
    utf8::Decoder utf8_;
    QString substituted_;
};
