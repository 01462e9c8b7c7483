/*
 * Tests DetectCodePage on samples built through the program's own converters. Each text is first
 * encoded into 1251, the display code page, then rewritten in place into the target code page. The
 * detector's best answer must then show the same text, and with confidence. Other cases cover the
 * ranking of every reading, input without Russian letters, RTF headers, the 64 KB look-ahead,
 * UTF-8, and whether the detector's letter tables agree with the converters.
 */
#include "codepage/detector.h"

#include "codepage/cp1251.h"
#include "codepage/detector_model.h"
#include "codepage/rus_code.h"
#include "codepage/tconv.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <set>

namespace {

using detector::DetectCodePage;
using detector::Detection;

// These are parallel arrays: kNames[i] labels the code page kSingleByteCodes[i] in failure
// messages.
const int kSingleByteCodes[] = {rcDos, rcWin, rcKoi, rcMac, rcIso};
const char* const kNames[] = {"866", "1251", "KOI-8R", "Macintosh", "ISO 8859-5"};

// A text as a file in the given code page holds it, through the program's own converters.
QByteArray InCodePage(const QString& text, int code) {
    QByteArray bytes;
    cp1251::AppendEncoded(bytes, text.constData(), text.size());
    // A null converter leaves the 1251 bytes as they are.
    if (ByteConverter write = WritingConverter(code, false))
        write(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return bytes;
}

// What the user sees when the bytes are read in the code page.
QString ReadAs(QByteArray bytes, int code) {
    // This undoes InCodePage: the converter turns the bytes back into 1251 in place before they
    // are decoded.
    if (ByteConverter read = ReadingConverter(code, false))
        read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    QString text;
    cp1251::AppendDecoded(text, bytes.constData(), bytes.size());
    return text;
}

// The detector's answer is right when its code page shows the same text as the true one.
void ExpectReadsRight(const QByteArray& bytes, int code, const std::string& what) {
    const Detection found = DetectCodePage(bytes);
    // Comparing the shown text rather than the codes accepts any code page that reads these
    // particular bytes the same way as the true one.
    EXPECT_EQ(ReadAs(bytes, found.best()), ReadAs(bytes, code))
        << what << ": read as " << found.best() << " instead of " << code;
    EXPECT_TRUE(found.confident()) << what << ": confidence " << found.confidence();
}

TEST(Detector, SameTextInEveryCodePageGivesEachCodePage) {
    const QString text = QString::fromUtf8("Ёжик в тумане. Пять яблок, ещё одна груша.");
    std::set<QByteArray> distinct;
    for (int i = 0; i < 5; ++i) {
        const int code = kSingleByteCodes[i];
        const QByteArray bytes = InCodePage(text, code);
        // The bytes are collected so the test can show that the five encodings really differ;
        // identical bytes could not yield five different answers.
        distinct.insert(bytes);
        const Detection found = DetectCodePage(bytes);
        EXPECT_EQ(found.best(), code) << kNames[i];
        EXPECT_TRUE(found.confident()) << kNames[i] << ": " << found.confidence();
        EXPECT_TRUE(found.hasCyrillic);
    }
    EXPECT_EQ(distinct.size(), 5u) << "the five files differ";
}

TEST(Detector, SeparatesTheHardCases) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        // 1251 and Macintosh share а…ю: capitals, я and ё tell them apart.
        {"capitals and я", "Яркое солнце. Маша читает книгу."},
        {"lower case with я", "мягкая подушка и пять ярких яблок"},
        {"ё alone", "ещё всё идёт своим чередом"},
        {"a capital at the start only", "Когда придёт весна, мы поедем"},
        {"capitals only", "ВНИМАНИЕ! ФАЙЛ НЕ НАЙДЕН. ПРОВЕРЬТЕ ИМЯ И ПОВТОРИТЕ."},
        {"a dozen words", "Мы пошли гулять в парк и встретили там старого друга."},
        {"a few words", "Привет, как дела?"},
        {"mixed with Latin",
         "Запустите make install в каталоге build, затем откройте README.txt в Vim."},
        {"a dialogue", "- Кто там?\n- Это я, почтальон Печкин!"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Each of the nine cases runs in each of the five code pages, forty-five checks in all.
        for (int i = 0; i < 5; ++i)
            ExpectReadsRight(InCodePage(text, kSingleByteCodes[i]), kSingleByteCodes[i],
                             std::string(c.what) + " in " + kNames[i]);
    }
}

TEST(Detector, DosTextWithPseudographicsIsDos) {
    // ╔══════════╗ / ║ <line> ║ / ╟──────────╢ / ╚══════════╝ around Russian words.
    const QByteArray top = "\xC9" + QByteArray(22, '\xCD') + "\xBB\r\n";
    const QByteArray rule = "\xC7" + QByteArray(22, '\xC4') + "\xB6\r\n";
    const QByteArray bottom = "\xC8" + QByteArray(22, '\xCD') + "\xBC\r\n";
    // Each row is the frame byte, a space, twenty padded one-byte characters, a space and the
    // frame byte: 1+1+20+1+1 = 24 bytes, the same width as the 22-byte rules plus their two
    // corners.
    auto row = [](const char* words) {
        return "\xBA " + InCodePage(QString::fromUtf8(words).leftJustified(20), rcDos) +
               " \xBA\r\n";
    };
    const QByteArray table = top + row("Фамилия       Оценка") + rule + row("Иванов        пять") +
                             row("Петрова       четыре") + bottom + "\xB0\xB1\xB2\xDB\xDB\r\n";
    ExpectReadsRight(table, rcDos, "a framed table");
}

TEST(Detector, AFewDamagedBytesDoNotMislead) {
    const QString text = QString::fromUtf8(
        "Старик ловил неводом рыбу, старуха пряла свою пряжу. Раз он в море закинул невод, "
        "пришёл невод с одною тиной.");
    // A fixed seed makes the damage the same on every run.
    std::mt19937 random(21);
    for (int i = 0; i < 5; ++i) {
        QByteArray bytes = InCodePage(text, kSingleByteCodes[i]);
        for (int damage = 0; damage < 4; ++damage)
            bytes[qsizetype(random() % bytes.size())] = char(random() & 0xFF);
        ExpectReadsRight(bytes, kSingleByteCodes[i], std::string("damaged ") + kNames[i]);
    }
}

TEST(Detector, NoConfidentAnswerWithoutRussianLetters) {
    std::mt19937 random(7);
    QByteArray junk(4096, '\0');
    for (char& b : junk) b = char(random() & 0xFF);
    // This builds a file shaped like a program: a header, a run of NULs, and an eight-byte pattern
    // repeated forty times.
    QByteArray elf("\x7F"
                   "ELF\x02\x01\x01",
                   7);
    elf += QByteArray(200, '\0') + QByteArray("\x90\xE8\xFF\xFF\x48\x89\xC7\xC3", 8).repeated(40);
    const struct {
        const char* what;
        QByteArray bytes;
        bool hasCyrillic;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"English", "Plain English text, nothing else: 42 lines.\r\n", false},
        {"random bytes", junk, true},
        {"a program", elf, true},
    };
    // Random and program bytes contain high bytes that count as Russian letters, so hasCyrillic is
    // set, yet the answer must not be confident. Empty and English input contain no such bytes and
    // give a confidence of exactly zero.
    for (const auto& c : cases) {
        const Detection found = DetectCodePage(c.bytes);
        EXPECT_FALSE(found.confident()) << c.what << ": " << found.confidence();
        EXPECT_EQ(found.hasCyrillic, c.hasCyrillic) << c.what;
        if (!c.hasCyrillic) {
            EXPECT_EQ(found.confidence(), 0.0) << c.what;
        }
        // The ranked list keeps all six readings even when nothing was found.
        EXPECT_EQ(found.ranked.size(), 6u) << c.what << ": every reading is still listed";
    }
}

// ranked is ordered best first: down the list, confidence never rises and bits per character never
// fall.
TEST(Detector, RanksEveryReadingBestFirst) {
    const QByteArray bytes = InCodePage(QString::fromUtf8("Съешь же ещё этих булок"), rcKoi);
    const Detection found = DetectCodePage(bytes);
    std::set<int> codes;
    for (size_t i = 0; i < found.ranked.size(); ++i) {
        codes.insert(found.ranked[i].code);
        if (i > 0) {
            EXPECT_LE(found.ranked[i].confidence, found.ranked[i - 1].confidence);
            EXPECT_GE(found.ranked[i].bitsPerChar, found.ranked[i - 1].bitsPerChar);
        }
    }
    EXPECT_EQ(codes, (std::set<int>{rcDos, rcWin, rcKoi, rcMac, rcIso, rcUtf8}));
    EXPECT_EQ(found.best(), rcKoi);
    // The KOI-8R reading must beat the runner-up by more than one bit per character.
    EXPECT_GT(found.ranked[1].bitsPerChar, found.ranked[0].bitsPerChar + 1.0);
}

// RTF is recognised only at the start of the bytes, after white space or a UTF-8 byte order mark.
// The same header inside other text, or a header cut off as {\rt, is not RTF.
TEST(Detector, RtfIsKnownByItsHeader) {
    const struct {
        QByteArray bytes;
        bool rtf;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", true},
        {"\r\n  {\\rtf1 text}", true},
        {"\xEF\xBB\xBF{\\rtf1 text}", true},
        {"a letter about {\\rtf1 files}", false},
        {"{\\rt", false},
    };
    for (const auto& c : cases) {
        const Detection found = DetectCodePage(c.bytes);
        EXPECT_EQ(found.best() == rcRtf, c.rtf) << c.bytes.constData();
        // A recognised header gives full confidence and adds RTF to the list beside the six
        // readings.
        if (c.rtf) {
            EXPECT_EQ(found.confidence(), 1.0);
            EXPECT_EQ(found.ranked.size(), 7u) << "RTF and every reading";
        }
    }
}

TEST(Detector, LooksOnlyAtTheFirst64Kilobytes) {
    const QByteArray russian = InCodePage(QString::fromUtf8("Привет из далёкого далека"), rcKoi);
    // After kDetectLimit bytes of Latin, every Russian byte lies past the limit and is never
    // examined.
    const QByteArray late = QByteArray(detector::kDetectLimit, 'x') + russian;
    EXPECT_FALSE(DetectCodePage(late).hasCyrillic);
    // Starting 200 bytes short of the limit, the 25-character sample fits inside it.
    const QByteArray early = QByteArray(detector::kDetectLimit - 200, 'x') + russian;
    EXPECT_EQ(DetectCodePage(early).best(), rcKoi);
}

// The detector's idea of each code page's letters is the converters' idea.
TEST(DetectorTables, LettersAgreeWithTheConverters) {
    // The row index is passed to ReadAs as a code page and to kNames as a label. The test
    // therefore holds only if row i of kUpperHalves belongs to code i.
    for (int reading = 0; reading < detector::kSingleByteCount; ++reading) {
        for (int b = 0x80; b < 0x100; ++b) {
            // The tables hold only the upper half, bytes 0x80 to 0xFF, hence the offset.
            const char16_t ch = detector::kUpperHalves[reading][b - 0x80];
            const bool russianLetter = (ch >= u'А' && ch <= u'я') || ch == u'Ё' || ch == u'ё';
            const std::uint8_t cls = detector::ClassOf(ch);
            // With the capital flag masked off, a class below kLetterCount must mark exactly the
            // Russian letters, no more and no fewer.
            EXPECT_EQ((cls & ~detector::kUpperFlag) < detector::kLetterCount, russianLetter)
                << kNames[reading] << " byte " << std::hex << b;
            if (!russianLetter) continue;
            const QByteArray byte(1, char(b));
            EXPECT_EQ(ReadAs(byte, reading), QString(QChar(ch)))
                << kNames[reading] << " byte " << std::hex << b;
        }
    }
}

TEST(DetectorTables, ClassesOfCharacters) {
    using detector::ClassOf;
    // Letters are numbered in alphabet order with ё included: а is 0, ё after е is 6 and Я is 32,
    // so the 33 letters take classes 0 to 32.
    EXPECT_EQ(ClassOf(U'а'), 0);
    EXPECT_EQ(ClassOf(U'А'), 0 | detector::kUpperFlag);
    EXPECT_EQ(ClassOf(U'ё'), 6);
    EXPECT_EQ(ClassOf(U'Я'), 32 | detector::kUpperFlag);
    EXPECT_EQ(ClassOf(U'\n'), detector::kLineBreakClass);
    EXPECT_EQ(ClassOf(U'x'), ClassOf(U'Q'));
    EXPECT_NE(ClassOf(U'x'), ClassOf(U'1'));
    EXPECT_EQ(ClassOf(U'\x4E2D'), detector::kOtherClass); // a character no code page has
}

// UTF-8 must win with confidence even with a byte order mark, with few non-ASCII characters, or
// beside signs that are not letters.
TEST(Detector, RecognisesUtf8) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a sentence", QString::fromUtf8("Съешь же ещё этих мягких французских булок.").toUtf8()},
        {"a few words", QString::fromUtf8("Привет, как дела?").toUtf8()},
        {"capitals", QString::fromUtf8("ВНИМАНИЕ! ФАЙЛ НЕ НАЙДЕН.").toUtf8()},
        {"with a mark", "\xEF\xBB\xBF" + QString::fromUtf8("Ёжик в тумане").toUtf8()},
        {"mostly English", QString::fromUtf8("Run make — then “install” it, café.").toUtf8()},
        {"cut inside a letter", QString::fromUtf8("Ёжик в тумане").toUtf8().first(9)},
        {"signs beside Russian", QString::fromUtf8("«Ёлка» №5 — 10 € … ½").toUtf8()},
    };
    for (const auto& c : cases) {
        const Detection found = DetectCodePage(c.bytes);
        EXPECT_EQ(found.best(), rcUtf8) << c.what;
        EXPECT_TRUE(found.confident()) << c.what << ": " << found.confidence();
    }
}

// Single-byte texts must not pass for UTF-8: 866 letters can form valid sequences by chance
// (р а б is E0 A0 A1), and a lone letter after ASCII must not be a free "cut" character.
TEST(Detector, SingleByteTextsAreNotUtf8) {
    const char* const texts[] = {"раб", "рабочий стол", "Ёжик в тумане", "See file * с",
                                 "Съешь же ещё этих мягких французских булок"};
    for (const char* text : texts)
        for (int i = 0; i < 5; ++i) {
            const QByteArray bytes = InCodePage(QString::fromUtf8(text), kSingleByteCodes[i]);
            EXPECT_NE(DetectCodePage(bytes).best(), rcUtf8) << text << " in " << kNames[i];
        }
}

// The same text in the five code pages and in UTF-8: six files, six answers.
TEST(Detector, Utf8IsTheSixthAnswer) {
    const QString text = QString::fromUtf8("Ёжик в тумане. Пять яблок, ещё одна груша.");
    std::set<int> answers;
    // The set must end with six distinct members, one for each encoding of the same sentence.
    for (int code : kSingleByteCodes) answers.insert(DetectCodePage(InCodePage(text, code)).best());
    answers.insert(DetectCodePage(text.toUtf8()).best());
    EXPECT_EQ(answers, (std::set<int>{rcDos, rcWin, rcKoi, rcMac, rcIso, rcUtf8}));
}

} // namespace
