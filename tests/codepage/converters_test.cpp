/*
 * Tests the byte converters between the 1251 display bytes and the other Cyrillic code pages, the
 * OEM pair, UpperCaseRus, and the table-driven ApplyByteTable. The expected images are built
 * independently of the converters. Expected starts from the identity and applies range shifts and
 * then single bytes; KoiExpected derives the KOI pairs from a string of letters. Most tests
 * convert a copy of all 256 bytes in place and compare the result byte by byte, so a failure names
 * the converter and the byte.
 */
#include "codepage/converters.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The identity buffer: byte i holds i, so after a conversion out[b] is the image of b.
Bytes AllBytes() {
    Bytes b(256);
    for (int i = 0; i < 256; ++i) b[i] = static_cast<unsigned char>(i);
    return b;
}

// b is taken by value, so the converter, which works in place, never touches the caller's buffer.
Bytes Apply(ByteConverter conv, Bytes b) {
    conv(b.data(), static_cast<ConvLength>(b.size()));
    return b;
}

Bytes Of(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) b.push_back(static_cast<unsigned char>(v));
    return b;
}

// The expected image of each byte, written out from the published code pages range by range.
struct Rule {
    int from, to, delta;
};
// Ranges are applied before singles, so a single byte overrides a range. Example: Rule {0x80,
// 0xAF, 0x40} maps 0x85 to 0xC5.
std::array<int, 256> Expected(std::initializer_list<Rule> ranges,
                              std::initializer_list<std::pair<int, int>> singles) {
    std::array<int, 256> e{};
    for (int i = 0; i < 256; ++i) e[i] = i;
    for (const Rule& r : ranges)
        for (int b = r.from; b <= r.to; ++b) e[b] = b + r.delta;
    for (auto [b, to] : singles) e[b] = to;
    return e;
}

struct ConverterCase {
    const char* name;
    ByteConverter convert;
    std::array<int, 256> expected;
    int changed;
};

// KOI-8R letters in byte order (lower case at 0xC0…0xDF), as 1251 bytes of the same letters;
// Ё (0xB3) and ё (0xA3) as RFC 1489 places them, and the two display bytes they displace
// (1251 Ё 0xA8 and ё 0xB8) on the KOI-8R bytes Ё and ё leave free.
std::array<int, 256> KoiExpected(bool toWin) {
    // koi lists the 32 lower-case letters in KOI byte order. koi[i] - u'а' gives the letter's
    // offset from 0xE0. Example: i = 1 is а, offset 0, so KOI 0xC1 pairs with 0xE0 and upper-case
    // KOI 0xE1 pairs with 0xC0.
    const std::u16string koi = u"юабцдефгхийклмнопярстужвьызшэщчъ";
    std::array<int, 256> e{};
    for (int i = 0; i < 256; ++i) e[i] = i;
    // pair fills only one direction: with toWin the KOI byte maps to the 1251 byte, otherwise the
    // reverse. Both tables therefore come from the same list.
    auto pair = [&](int koiByte, int winByte) {
        if (toWin) e[koiByte] = winByte;
        else e[winByte] = koiByte;
    };
    for (int i = 0; i < 32; ++i) {
        const int lowerWin = 0xE0 + (koi[i] - u'а');
        pair(0xC0 + i, lowerWin);
        pair(0xE0 + i, lowerWin - 0x20);
    }
    pair(0xB3, 0xA8); // Ё
    pair(0xA3, 0xB8); // ё
    pair(0xA8, 0xB3);
    pair(0xB8, 0xA3);
    return e;
}

// changed counts the bytes whose image differs from the byte itself. For DosToWin the ranges cover
// 48 + 16 = 64 bytes, and 0xF0 and 0xF1 add 2, giving 66. KOI gives 64 letters plus 4 swapped
// bytes, which is 68. Mac gives 32 + 3 = 35.
std::vector<ConverterCase> ArithmeticCases() {
    return {
        {"DosToWin", DosToWin,
         Expected({{0x80, 0xAF, 0x40}, {0xE0, 0xEF, 0x10}}, {{0xF0, 0xA8}, {0xF1, 0xB8}}), 66},
        {"WinToDos", WinToDos,
         Expected({{0xC0, 0xEF, -0x40}, {0xF0, 0xFF, -0x10}}, {{0xA8, 0xF0}, {0xB8, 0xF1}}), 66},
        {"KoiToWin", KoiToWin, KoiExpected(true), 68},
        {"WinToKoi", WinToKoi, KoiExpected(false), 68},
        {"MacToWin", MacToWin,
         Expected({{0x80, 0x9F, 0x40}}, {{0xDD, 0xA8}, {0xDE, 0xB8}, {0xDF, 0xFF}}), 35},
        {"WinToMac", WinToMac,
         Expected({{0xC0, 0xDF, -0x40}}, {{0xA8, 0xDD}, {0xB8, 0xDE}, {0xFF, 0xDF}}), 35},
        {"IsoToWin", IsoToWin, Expected({{0xB0, 0xEF, 0x10}}, {{0xA1, 0xA8}, {0xF1, 0xB8}}), 66},
        {"WinToIso", WinToIso, Expected({{0xC0, 0xFF, -0x10}}, {{0xA8, 0xA1}, {0xB8, 0xF1}}), 66},
    };
}

TEST(Converters, EveryByteMapsAsItsCodePageSays) {
    for (const ConverterCase& c : ArithmeticCases()) {
        const Bytes out = Apply(c.convert, AllBytes());
        int changed = 0;
        for (int b = 0; b < 256; ++b) {
            EXPECT_EQ(out[b], c.expected[b]) << c.name << " byte " << std::hex << b;
            // The bool adds as 0 or 1.
            changed += out[b] != b;
        }
        // The count also checks the expected tables themselves: a table that moves the wrong
        // number of bytes fails here even when the converter agrees with it.
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST(Converters, KoiRoundTripIsExact) {
    const Bytes all = AllBytes();
    // Each direction undoes the other for all 256 bytes, so the two KOI maps are inverse
    // permutations.
    EXPECT_EQ(Apply(WinToKoi, Apply(KoiToWin, all)), all);
    EXPECT_EQ(Apply(KoiToWin, Apply(WinToKoi, all)), all);
}

TEST(Converters, KoiYoReadsAndWritesAsTheLetter) {
    const Bytes koi = Of({0xC5, 0xDD, 0xA3, 0x20, 0xB3, 0xD6});     // ещё Ёж in KOI-8R
    const Bytes display = Of({0xE5, 0xF9, 0xB8, 0x20, 0xA8, 0xE6}); // the same in 1251
    EXPECT_EQ(Apply(KoiToWin, koi), display);
    EXPECT_EQ(Apply(WinToKoi, display), koi);
    // The box-drawing signs on the displaced bytes still come back as they were.
    const Bytes signs = Of({0xA8, 0xB8, 0xA8});
    EXPECT_EQ(Apply(KoiToWin, signs), Of({0xB3, 0xA3, 0xB3}));
    EXPECT_EQ(Apply(WinToKoi, Apply(KoiToWin, signs)), signs);
}

// Bytes of a file that come back changed after reading and writing it in the same code page.
TEST(Converters, ReadThenWriteChangesOnlyTheListedBytes) {
    struct Case {
        const char* name;
        ByteConverter read, write;
        std::array<int, 256> expected;
    };
    // Each expected table is what the write gives after the read. For dos, 0xC0–0xDF come back
    // 0x40 lower, 0xF2–0xFF come back 0x10 lower, and 0xB8 comes back as 0xF1. Every other byte
    // returns as it was.
    const Case cases[] = {
        {"dos", DosToWin, WinToDos,
         Expected({{0xC0, 0xDF, -0x40}, {0xF2, 0xFF, -0x10}}, {{0xB8, 0xF1}})},
        {"mac", MacToWin, WinToMac,
         Expected({{0xC0, 0xDC, -0x40}}, {{0xA8, 0xDD}, {0xB8, 0xDE}, {0xFF, 0xDF}})},
        {"iso", IsoToWin, WinToIso, Expected({{0xF2, 0xFF, -0x10}}, {{0xA8, 0xA1}, {0xF0, 0xE0}})},
    };
    for (const Case& c : cases) {
        // Reading and then writing in the same code page is what opening and saving one file does.
        const Bytes out = Apply(c.write, Apply(c.read, AllBytes()));
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(out[b], c.expected[b]) << c.name << " byte " << std::hex << b;
    }
}

TEST(Converters, DisplayTextWrittenAndReadAsDosLosesTheUnsharedSigns) {
    Bytes display = AllBytes();
    const Bytes back = Apply(DosToWin, Apply(WinToDos, display));
    for (int b = 0x80; b <= 0xAF; ++b) {
        // WinToDos leaves 0x80–0xAF alone except 0xA8, which goes to 0xF0. DosToWin then shifts
        // the rest up by 0x40 and brings 0xF0 back to 0xA8.
        const int expected = (b == 0xA8) ? 0xA8 : b + 0x40;
        EXPECT_EQ(back[b], expected) << std::hex << b;
    }
}

TEST(Converters, YolkaInEveryCodePage) {
    const Bytes yolka = Of({0xA8, 0xEB, 0xEA, 0xE0}); // Ёлка
    EXPECT_EQ(Apply(WinToDos, yolka), Of({0xF0, 0xAB, 0xAA, 0xA0}));
    // WinToOem agrees with WinToDos on letters, so the letter bytes match.
    EXPECT_EQ(Apply(WinToOem, yolka), Of({0xF0, 0xAB, 0xAA, 0xA0}));
    EXPECT_EQ(Apply(WinToKoi, yolka), Of({0xB3, 0xCC, 0xCB, 0xC1}));
    EXPECT_EQ(Apply(WinToMac, yolka), Of({0xDD, 0xEB, 0xEA, 0xE0}));
    EXPECT_EQ(Apply(WinToIso, yolka), Of({0xA1, 0xDB, 0xDA, 0xD0}));
}

TEST(Converters, EmptyOrNegativeLengthLeavesTheBufferAlone) {
    const ByteConverter all[] = {DosToWin, WinToDos, OemToWin, WinToOem, KoiToWin,
                                 WinToKoi, MacToWin, WinToMac, IsoToWin, WinToIso};
    for (ByteConverter conv : all) {
        // ConvLength is signed, so zero and negative lengths are both checked.
        for (ConvLength length : {ConvLength(0), ConvLength(-1), ConvLength(-256)}) {
            Bytes b = AllBytes();
            conv(b.data(), length);
            EXPECT_EQ(b, AllBytes());
        }
    }
}

TEST(Converters, OnlyTheGivenLengthIsConverted) {
    // Odd lengths and offsets reach both the word-at-a-time loop and the byte tail.
    for (int length = 0; length <= 40; ++length) {
        // DosToWin shifts 0xE0–0xEF up by 0x10, so a converted byte reads 0xF0. Bytes at or past
        // length must stay 0xE0, which shows any overrun.
        Bytes b(48, 0xE0); // р in 866
        DosToWin(b.data(), length);
        for (int i = 0; i < 48; ++i) EXPECT_EQ(b[i], i < length ? 0xF0 : 0xE0) << length;
    }
}

TEST(OemConverters, LettersAsTheArithmeticPair) {
    const Bytes all = AllBytes();
    const Bytes oem = Apply(OemToWin, all), dos = Apply(DosToWin, all);
    for (int b = 0; b < 256; ++b) {
        // OemToWin must match DosToWin below 0xB0 and on 0xE0–0xF1. The box area 0xB0–0xDF and the
        // signs above 0xF1 are not compared.
        const bool letter = b < 0xB0 || (b >= 0xE0 && b <= 0xF1);
        if (letter) {
            EXPECT_EQ(oem[b], dos[b]) << std::hex << b;
        }
    }
    const Bytes winOem = Apply(WinToOem, all), winDos = Apply(WinToDos, all);
    // The whole 0xC0–0xFF half must match, and the two single bytes 0xA8 and 0xB8 are checked
    // separately.
    for (int b = 0xC0; b <= 0xFF; ++b) EXPECT_EQ(winOem[b], winDos[b]) << std::hex << b;
    EXPECT_EQ(winOem[0xA8], 0xF0);
    EXPECT_EQ(winOem[0xB8], 0xF1);
}

TEST(OemConverters, PseudographicsBecomeLookAlikes) {
    const Bytes oem = Apply(OemToWin, AllBytes());
    const struct {
        int dos;
        char win;
    } samples[] = {{0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xC5, '+'}, {0xCD, '='},
                   {0xBA, '|'}, {0xC9, '+'}, {0xB0, '#'}, {0xDB, '#'}, {0xDF, '#'}};
    for (auto s : samples) EXPECT_EQ(oem[s.dos], s.win) << std::hex << s.dos;
    // Beyond the samples, every byte from 0xB0 to 0xDF must become one of the five ASCII signs
    // "-|+=#".
    for (int b = 0xB0; b <= 0xDF; ++b)
        EXPECT_NE(std::string("-|+=#").find(char(oem[b])), std::string::npos) << std::hex << b;
}

TEST(OemConverters, SharedSignsKeepTheirMeaningBothWays) {
    const struct {
        int dos, win;
    } shared[] = {{0xFC, 0xB9} /* № */, {0xF8, 0xB0} /* ° */, {0xFF, 0xA0} /* nbsp */,
                  {0xF2, 0xAA} /* Є */, {0xF6, 0xA1} /* Ў */, {0xFA, 0xB7} /* · */,
                  {0xFD, 0xA4} /* ¤ */};
    const Bytes read = Apply(OemToWin, AllBytes()), written = Apply(WinToOem, AllBytes());
    // For each shared sign, the read and write maps must be inverses of each other.
    for (auto s : shared) {
        EXPECT_EQ(read[s.dos], s.win) << std::hex << s.dos;
        EXPECT_EQ(written[s.win], s.dos) << std::hex << s.win;
    }
}

TEST(OemConverters, EveryWindowsSignBecomesSomething866Shows) {
    // Writing never leaves a 1251 sign on a byte where 866 has a different letter.
    const Bytes written = Apply(WinToOem, AllBytes());
    const Bytes readBack = Apply(OemToWin, written);
    for (int b = 0x80; b <= 0xBF; ++b) {
        // A byte from 0x80 to 0xBF passes when reading back the written byte restores it, or when
        // it was written below 0x80, into 0x80–0xAF, or at 0xE0 or above.
        const bool same = readBack[b] == b;
        const bool lookAlike =
            written[b] < 0x80 || (written[b] >= 0x80 && written[b] <= 0xAF) || written[b] >= 0xE0;
        EXPECT_TRUE(same || lookAlike) << std::hex << b;
    }
    EXPECT_EQ(written[0x97], '-'); // em dash
    EXPECT_EQ(written[0xAB], '<'); // «
}

TEST(UpperCaseRus, FoldsRussianAndLatinLettersOnly) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"\xB8\xE6\xE8\xEA Hello", "\xB8\xC6\xC8\xCA HELLO"}, // ёжик Hello → ёЖИК HELLO
        {"", ""},
        {"\xE0\xFF\xC0\xDF az{}09", "\xC0\xDF\xC0\xDF AZ{}09"},
        {"\xA8\xB3\xBA", "\xA8\xB3\xBA"},
    };
    for (const auto& c : cases) {
        // c.in is const, so the second check confirms that UpperCaseRus returns a new string and
        // leaves its input as it was.
        const std::string original = c.in;
        EXPECT_EQ(UpperCaseRus(c.in), c.out);
        EXPECT_EQ(c.in, original);
    }
}

} // namespace

#include "codepage/byte_table.h"

#include <random>

namespace {

// Both ways of applying a table give what a plain loop gives, at every length and alignment.
TEST(ByteTable, VectorAndScalarPathsAgree) {
    // A fixed seed makes every run use the same table and data.
    std::mt19937 random(1234);
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = b < 0x80 ? std::uint8_t(b) : std::uint8_t(random() & 0xFF);
    // The lengths sit just below, at and above 8, 32 and 64, plus larger odd sizes. Offsets 1 and
    // 3 shift the start off alignment.
    for (int length : {0, 1, 7, 8, 31, 32, 33, 64, 255, 1000, 4099}) {
        for (int offset : {0, 1, 3}) {
            std::vector<unsigned char> data(size_t(length + offset));
            for (auto& b : data)
                b = static_cast<unsigned char>(random() % 3 ? random() : random() & 0x7F);
            std::vector<unsigned char> expected = data;
            // The plain loop gives the reference result that both paths must reproduce.
            for (int i = 0; i < length; ++i)
                expected[size_t(offset + i)] = table[expected[size_t(offset + i)]];
            std::vector<unsigned char> vector = data, scalar = data;
            ApplyByteTable(table, vector.data() + offset, length);
            ApplyByteTableScalar(table, scalar.data() + offset, length);
            // The whole buffer is compared, so the bytes before offset must also stay as they
            // were.
            EXPECT_EQ(vector, expected) << length << "+" << offset;
            EXPECT_EQ(scalar, expected) << length << "+" << offset;
        }
    }
}

} // namespace
