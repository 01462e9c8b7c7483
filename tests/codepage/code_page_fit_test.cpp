#include "codepage/code_page_fit.h"

#include "codepage/cp1251.h"
#include "codepage/rus_code.h"
#include "codepage/tconv.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

const char* const kNames[] = {"866", "1251", "KOI-8R", "Macintosh", "ISO 8859-5", "RTF", "UTF-8"};

// What a file in `code` holds of the text, written the way a save writes it, and read back.
QString RoundTrip(const QString& text, int code, bool pdos, const Substitution* substitute) {
    const TConvState state{TRusCode(code), pdos, LineBreakStyle::CrLf, substitute};
    TConv writing(state);
    QByteArray bytes;
    writing.EncodeText(text.constData(), text.size(), bytes);
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    writing.WriteChunk(out, bytes.data(), bytes.size());
    out.close();
    out.open(QIODevice::ReadOnly);
    TConv reading(state);
    QByteArray chunk(file.size(), '\0');
    chunk.resize(reading.ReadChunk(out, chunk.data(), chunk.size()));
    QString back;
    reading.DecodeText(chunk.constData(), chunk.size(), back);
    reading.FinishText(back);
    return back;
}

// What the fit says is exactly what comes back: a character kept reads back as itself.
TEST(CodePageFit, WhatItKeepsComesBackAndWhatItDoesNotDoesNot) {
    QString every1251;
    for (int b = 0x20; b < 0x100; ++b) every1251 += QChar(cp1251::ToUnicode(uchar(b)));
    for (int code : {rcDos, rcWin, rcKoi, rcMac, rcIso, rcUtf8})
        for (bool pdos : {false, true}) {
            const CodePageFit fit(code, pdos);
            const QString back = RoundTrip(every1251, code, pdos, nullptr);
            ASSERT_EQ(back.size(), every1251.size()) << kNames[code];
            for (qsizetype i = 0; i < every1251.size(); ++i) {
                if (!fit.Holds(every1251[i].unicode())) continue;
                EXPECT_EQ(back[i], every1251[i]) << kNames[code] << (pdos ? " pdos" : "") << " U+"
                                                 << std::hex << int(every1251[i].unicode());
            }
        }
}

TEST(CodePageFit, EachCodePageKeepsItsOwnSigns) {
    const struct {
        int code;
        bool pdos;
        const char16_t* kept;
        const char16_t* lost;
    } cases[] = {
        {rcWin, false, u"Ёё«»—…№€\u0098", u"中é"},
        {rcDos, false, u"Ёё", u"«—…№€\u00A0"},
        {rcDos, true, u"Ёё№°·", u"«»—…€"},
        {rcKoi, false, u"Ёё", u"«»—…№"},
        {rcMac, false, u"Ёё", u"—…"},
        {rcIso, false, u"Ёё\u00A0\u00AD", u"—…№«»§"}, // § is 0xFD in ISO, 0xA7 in 1251
        {rcUtf8, false, u"Ёё«»—…№€😀中", u"\uFFFD"},
        {rcRtf, false, u"Ёё«»—…№€中\uFFFD", u""},
    };
    for (const auto& c : cases) {
        const CodePageFit fit(c.code, c.pdos);
        for (const QChar ch : QString::fromUtf16(c.kept)) {
            if (ch.isSurrogate()) continue;
            EXPECT_TRUE(fit.Holds(ch.unicode()))
                << kNames[c.code] << " keeps U+" << std::hex << int(ch.unicode());
        }
        for (const QChar ch : QString::fromUtf16(c.lost))
            EXPECT_FALSE(fit.Holds(ch.unicode()))
                << kNames[c.code] << " loses U+" << std::hex << int(ch.unicode());
    }
    // Letters and ASCII every code page keeps; 1251 loses what it has no byte for.
    for (int code = 0; code < kRusCodeCount; ++code) {
        const CodePageFit fit(code, false);
        for (const QChar ch : QString::fromUtf8("Съешь же ещё этих мягких французских булок! 1?"))
            EXPECT_TRUE(fit.Holds(ch.unicode())) << kNames[code];
    }
    EXPECT_FALSE(CodePageFit(rcWin, false).Holds(U'中'));
    EXPECT_FALSE(CodePageFit(rcWin, false).Holds(U'😀'));
}

// A byte the file brought comes back as it was, so it counts as kept in that same code page:
// 866's │ shows as і and is saved as │ again.
TEST(CodePageFit, WhatTheFileBroughtIsKept) {
    std::bitset<256> brought;
    brought.set(0xB3); // і in 1251, read from 866's │
    EXPECT_FALSE(CodePageFit(rcDos, false).Holds(U'і'));
    EXPECT_TRUE(CodePageFit(rcDos, false, brought).Holds(U'і'));
    // Only where the program gives the byte back: 1251's — goes to 866 as Ч.
    brought.set(0x97);
    EXPECT_FALSE(CodePageFit(rcDos, false, brought).Holds(U'—'));
}

TEST(FindUnholdable, CountsPlacesAndListsTheFirstFewOnce) {
    const QString text = QString::fromUtf8("Он сказал: «Да» — и всё…\nЕщё «раз»");
    const Unholdable lost = FindUnholdable(text, CodePageFit(rcKoi, false));
    EXPECT_EQ(lost.count, 6); // « » — … « »
    EXPECT_EQ(lost.distinct, 4);
    EXPECT_EQ(lost.firstPosition, text.indexOf(QString::fromUtf8("«")));
    EXPECT_EQ(lost.firstFew, (std::vector<char32_t>{U'«', U'»', U'—', U'…'}));
    EXPECT_TRUE(lost.anyLookAlike);

    EXPECT_FALSE(FindUnholdable(QString::fromUtf8("Ёлка\nёжик"), CodePageFit(rcKoi, false)).Any());
    // Breaks and embedded objects are no characters of the plain text.
    const QString structure = QString("a") + QChar(QChar::LineSeparator) + "b" +
                              QChar(QChar::ObjectReplacementCharacter) + "\n";
    EXPECT_FALSE(FindUnholdable(structure, CodePageFit(rcDos, false)).Any());
    // A character beyond the 16-bit range is one character.
    const Unholdable emoji = FindUnholdable(QString::fromUtf8("a😀b😀"), CodePageFit(rcWin, false));
    EXPECT_EQ(emoji.count, 2);
    EXPECT_EQ(emoji.firstPosition, 1);
    EXPECT_EQ(emoji.firstFew, std::vector<char32_t>{U'😀'});
    EXPECT_FALSE(emoji.anyLookAlike);
    // At most kShown are listed.
    const Unholdable many =
        FindUnholdable(QString::fromUtf8("中文字符很多不同的"), CodePageFit(rcWin, false));
    EXPECT_EQ(many.count, 9);
    EXPECT_EQ(many.firstFew.size(), std::size_t(Unholdable::kShown));
    EXPECT_EQ(many.distinct, 9);
}

TEST(LookAlikes, ReplaceWhatTheCodePageLacksAndKeepWhatItHas) {
    const struct {
        int code;
        bool pdos;
        const char* text;
        const char* lookAlikes;
        const char* questionMarks;
    } cases[] = {
        {rcKoi, false, "«Ёлка» — №1…", "\"Ёлка\" - N1...", "?Ёлка? ? ?1?"},
        {rcDos, true, "«Ёлка» — №1…", "\"Ёлка\" - №1...", "?Ёлка? ? №1?"},
        {rcIso, false, "«Ёлка» — №1…", "\"Ёлка\" - N1...", "?Ёлка? ? ?1?"},
        {rcWin, false, "café ½ 😀 Ґ", "cafe ? ? Ґ", "caf? ? ? Ґ"}, // ½ is 1⁄2: no slash in 1251
        {rcKoi, false, "café Ґ\u00A0x\u00ADy", "cafe Г xy", "caf? ??x?y"},
        {rcUtf8, false,
         "a\xEF\xBF\xBD"
         "b",
         "a?b", "a?b"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const CodePageFit fit(c.code, c.pdos);
        const Substitution alike{fit, Replacement::LookAlikes};
        const Substitution marks{fit, Replacement::QuestionMarks};
        EXPECT_EQ(RoundTrip(text, c.code, c.pdos, &alike), QString::fromUtf8(c.lookAlikes))
            << kNames[c.code] << ": " << c.text;
        EXPECT_EQ(RoundTrip(text, c.code, c.pdos, &marks), QString::fromUtf8(c.questionMarks))
            << kNames[c.code] << ": " << c.text;
        QString direct;
        alike.Apply(text, direct);
        EXPECT_EQ(direct, QString::fromUtf8(c.lookAlikes));
        EXPECT_TRUE(alike.Needed(text));
    }
    EXPECT_FALSE(Substitution({CodePageFit(rcKoi, false), Replacement::LookAlikes})
                     .Needed(QString::fromUtf8("Ёлка")));
}

} // namespace
