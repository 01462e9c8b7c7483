#include "codepage/converters.h"

#include "codepage/byte_table.h"
#include "codepage/oem_lookalikes.h"

namespace {

using u8 = std::uint8_t;

constexpr u8 kWinYo = 0xA8; // Ё in the display code page
constexpr u8 kWinyo = 0xB8; // ё

constexpr bool In(u8 b, int low, int high) { return b >= low && b <= high; }
constexpr u8 Add(u8 b, int delta) { return static_cast<u8>(b + delta); }

// MS-DOS 866 by arithmetic.
constexpr ByteTable kDosToWin = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0x80, 0xAF)) return Add(b, 0x40); // А…Я, а…п
    if (In(b, 0xE0, 0xEF)) return Add(b, 0x10); // р…я
    if (b == 0xF0) return kWinYo;
    if (b == 0xF1) return kWinyo;
    return b;
});
constexpr ByteTable kWinToDos = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0xC0, 0xEF)) return Add(b, -0x40);
    if (In(b, 0xF0, 0xFF)) return Add(b, -0x10);
    if (b == kWinYo) return 0xF0;
    if (b == kWinyo) return 0xF1;
    return b;
});

// KOI-8R keeps its 64 letters at 0xC0…0xFF in the order of the Latin alphabet they were
// transliterated from: lower case first, then the same letters in upper case.
constexpr char16_t kKoiLetters[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";
constexpr u8 CyrillicLowerToWin(char16_t c) { return static_cast<u8>(0xE0 + (c - u'а')); }
// Ё and ё sit among the box-drawing signs (RFC 1489); the two display bytes they take over
// move to the places Ё and ё leave, so every KOI-8R byte still has its own display byte.
constexpr u8 kKoiYo = 0xB3;
constexpr u8 kKoiyo = 0xA3;
constexpr ByteTable kKoiToWin = MakeByteTable([](u8 b) -> u8 {
    if (b == kKoiYo) return kWinYo;
    if (b == kKoiyo) return kWinyo;
    if (b == kWinYo) return kKoiYo;
    if (b == kWinyo) return kKoiyo;
    if (b < 0xC0) return b;
    const u8 lower = CyrillicLowerToWin(kKoiLetters[b & 0x1F]);
    return b >= 0xE0 ? Add(lower, -0x20) : lower;
});
constexpr ByteTable kWinToKoi = InverseOf(kKoiToWin);

// Macintosh Cyrillic: capitals are shifted, а…ю are shared, я moved to 0xDF.
constexpr ByteTable kMacToWin = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0x80, 0x9F)) return Add(b, 0x40);
    if (b == 0xDD) return kWinYo;
    if (b == 0xDE) return kWinyo;
    if (b == 0xDF) return 0xFF;
    return b;
});
constexpr ByteTable kWinToMac = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0xC0, 0xDF)) return Add(b, -0x40);
    if (b == kWinYo) return 0xDD;
    if (b == kWinyo) return 0xDE;
    if (b == 0xFF) return 0xDF;
    return b;
});

// ISO 8859-5: all 64 letters shifted by 0x10.
constexpr ByteTable kIsoToWin = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0xB0, 0xEF)) return Add(b, 0x10);
    if (b == 0xA1) return kWinYo;
    if (b == 0xF1) return kWinyo;
    return b;
});
constexpr ByteTable kWinToIso = MakeByteTable([](u8 b) -> u8 {
    if (In(b, 0xC0, 0xFF)) return Add(b, -0x10);
    if (b == kWinYo) return 0xA1;
    if (b == kWinyo) return 0xF1;
    return b;
});

// 866 with its pseudographics: letters as the arithmetic pair, the rest from the
// look-alike tables.
constexpr ByteTable kOemToWin = MakeByteTable([](u8 b) -> u8 {
    if (b < 0x80) return b;
    if (In(b, 0xB0, 0xDF)) return kOem866PseudographicsToWin[b - 0xB0];
    if (b >= 0xF0) return kOem866SignsToWin[b - 0xF0];
    return kDosToWin[b];
});
constexpr ByteTable kWinToOem = MakeByteTable([](u8 b) -> u8 {
    if (b < 0x80) return b;
    if (In(b, 0xC0, 0xFF) || b == kWinYo || b == kWinyo) return kWinToDos[b];
    return kWin1251SignsToOem[b - 0x80];
});

constexpr bool KeepsAscii(const ByteTable& t) {
    for (int b = 0; b < 0x80; ++b)
        if (t[static_cast<std::size_t>(b)] != b) return false;
    return true;
}
// ApplyByteTable skips runs of ASCII, which is only right while no converter touches it.
static_assert(KeepsAscii(kDosToWin) && KeepsAscii(kWinToDos) && KeepsAscii(kOemToWin) &&
              KeepsAscii(kWinToOem) && KeepsAscii(kKoiToWin) && KeepsAscii(kWinToKoi) &&
              KeepsAscii(kMacToWin) && KeepsAscii(kWinToMac) && KeepsAscii(kIsoToWin) &&
              KeepsAscii(kWinToIso));

// Spot checks of the tables against the published code pages.
static_assert(kKoiToWin[0xC1] == 0xE0 && kKoiToWin[0xC0] == 0xFE && kKoiToWin[0xD1] == 0xFF);
static_assert(kKoiToWin[0xE1] == 0xC0 && kKoiToWin[0xFF] == 0xDA && kWinToKoi[0xDA] == 0xFF);
static_assert(kKoiToWin[0xB3] == kWinYo && kKoiToWin[0xA3] == kWinyo && kWinToKoi[kWinYo] == 0xB3 &&
              kWinToKoi[kWinyo] == 0xA3);

} // namespace

void DosToWin(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kDosToWin, buffer, length);
}
void WinToDos(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kWinToDos, buffer, length);
}
void OemToWin(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kOemToWin, buffer, length);
}
void WinToOem(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kWinToOem, buffer, length);
}
void KoiToWin(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kKoiToWin, buffer, length);
}
void WinToKoi(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kWinToKoi, buffer, length);
}
void MacToWin(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kMacToWin, buffer, length);
}
void WinToMac(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kWinToMac, buffer, length);
}
void IsoToWin(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kIsoToWin, buffer, length);
}
void WinToIso(unsigned char* buffer, ConvLength length) {
    ApplyByteTable(kWinToIso, buffer, length);
}

std::string UpperCaseRus(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        const auto b = static_cast<u8>(c);
        if (b >= 0xE0 || (b >= 'a' && b <= 'z')) c = static_cast<char>(b - 0x20);
    }
    return result;
}
