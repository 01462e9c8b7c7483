#pragma once

#include <QByteArrayView>

// Splits RTF into its tokens, one at a time, without recursion.
struct RtfToken {
    enum Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, Text, HexByte, Binary, End };
    Kind kind = End;
    QByteArrayView word;   // ControlWord: its name
    bool hasParam = false; // ControlWord
    int param = 0;
    char symbol = 0;        // ControlSymbol
    QByteArrayView data;    // Text: a run of plain bytes; Binary: the raw bytes of \binN
    unsigned char byte = 0; // HexByte
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView input) : in_(input) {}
    RtfToken Next();
    qsizetype Position() const { return pos_; }

private:
    QByteArrayView in_;
    qsizetype pos_ = 0;
};
