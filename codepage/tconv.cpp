/*
 * Picks the byte-table converter for each single-byte code page and builds TConv on it. On
 * reading, file bytes are converted in place to the display code page; on writing they are
 * converted back. Text is decoded and encoded as UTF-8 when the state's code is rcUtf8, and as
 * display bytes otherwise. TConv rereads the TConvState it holds by reference at every call, so a
 * change to the window's settings takes effect at the next chunk.
 */
#include "codepage/tconv.h"

#include "codepage/cp1251.h"

namespace {
unsigned char* Bytes(char* buffer) { return reinterpret_cast<unsigned char*>(buffer); }
} // namespace

ByteConverter ReadingConverter(int code, bool pdos) {
    switch (code) {
    // The pdos flag picks a second pair of 866 converters. rcWin, rcRtf, rcUtf8 and any
    // out-of-range value fall to the default and get none.
    case rcDos: return pdos ? OemToWin : DosToWin;
    case rcKoi: return KoiToWin;
    case rcMac: return MacToWin;
    case rcIso: return IsoToWin;
    default: return nullptr;
    }
}

ByteConverter WritingConverter(int code, bool pdos) {
    switch (code) {
    case rcDos: return pdos ? WinToOem : WinToDos;
    case rcKoi: return WinToKoi;
    case rcMac: return WinToMac;
    case rcIso: return WinToIso;
    default: return nullptr;
    }
}

qint64 TConv::ReadChunk(QIODevice& stream, char* buffer, qint64 size) {
    const qint64 read = stream.read(buffer, size);
    if (read > 0) {
        if (ByteConverter convert = ReadingConverter(state_.CurrentCode, state_.PDos))
            convert(Bytes(buffer), read);
    }
    return read;
}

qint64 TConv::WriteChunk(QIODevice& stream, char* buffer, qint64 size) {
    // A state whose code is out of range writes nothing and reports 0 bytes taken.
    if (!CanWrite()) return 0;
    const int code = state_.CurrentCode;
    const bool pdos = state_.PDos;
    ByteConverter toFile = WritingConverter(code, pdos);
    if (toFile) toFile(Bytes(buffer), size);
    const qint64 written = stream.write(buffer, size);
    // The buffer is run through the reading converter after the write, because WriteChunk hands
    // the caller its buffer back in reading form.
    if (toFile) ReadingConverter(code, pdos)(Bytes(buffer), size);
    return written;
}

void TConv::DecodeText(const char* bytes, qsizetype length, QString& out) {
    if (state_.CurrentCode == rcUtf8) utf8_.Feed(bytes, length, out);
    else TConversion::DecodeText(bytes, length, out);
}

void TConv::FinishText(QString& out) {
    if (state_.CurrentCode == rcUtf8) utf8_.Finish(out);
}

void TConv::EncodeText(const QChar* chars, qsizetype length, QByteArray& out) {
    // Substitution runs only when Needed finds something to replace. The result is kept in a
    // member so that chars can point at it until the encode below.
    if (state_.Substitute && state_.Substitute->Needed(QStringView(chars, length))) {
        substituted_.clear();
        state_.Substitute->Apply(QStringView(chars, length), substituted_);
        chars = substituted_.constData();
        length = substituted_.size();
    }
    if (state_.CurrentCode == rcUtf8) utf8::AppendEncoded(out, chars, length);
    else TConversion::EncodeText(chars, length, out);
}

TConversionFactory TConv::Factory(const TConvState& state) {
    // The lambda captures the state by reference, so the state must outlive the factory. Each call
    // makes a fresh converter with a fresh UTF-8 decoder.
    return [&state] { return std::make_unique<TConv>(state); };
}
