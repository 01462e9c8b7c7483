#pragma once

#include "codepage/converters.h"
#include "codepage/rus_code.h"
#include "codepage/tconversion.h"

// The window-wide settings that decide how a file's bytes are converted. The document
// window owns one; every converter reads it afresh for each chunk.
struct TConvState {
    TRusCode CurrentCode = rcDos;
    bool PDos = false; // MS-DOS 866 with pseudographics look-alikes
};

// The converter that reads a file's code page into the display code page and back.
// Returns nullptr where the bytes pass unchanged (1251, RTF, or an unknown index).
ByteConverter ReadingConverter(int code, bool pdos);
ByteConverter WritingConverter(int code, bool pdos);

class TConv : public TConversion {
public:
    explicit TConv(const TConvState& state) : state_(state) {}

    qint64 ReadChunk(QIODevice& stream, char* buffer, qint64 size) override;
    qint64 WriteChunk(QIODevice& stream, char* buffer, qint64 size) override;
    bool CanWrite() const override { return IsValidRusCode(state_.CurrentCode); }

    static TConversionFactory Factory(const TConvState& state);

private:
    const TConvState& state_;
};
