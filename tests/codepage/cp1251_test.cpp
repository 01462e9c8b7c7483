/*
 * Checks the 1251 table in both directions. Every byte maps to its own character and back, and the
 * table matches the system windows-1251 codec except at 0x98. Each character outside 1251 is
 * written as one '?', and NUL and control bytes survive a round trip.
 */
#include "codepage/cp1251.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <set>

TEST(Cp1251, EveryByteHasItsOwnCharacter) {
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = cp1251::ToUnicode(static_cast<unsigned char>(b));
        // insert reports false when an earlier byte already produced this character, so the
        // failure message names the second byte of the clash.
        EXPECT_TRUE(seen.insert(ch).second) << "byte " << b;
        EXPECT_EQ(cp1251::FromUnicode(ch), b);
    }
}

TEST(Cp1251, AgreesWithTheSystemCodecWhereItDefinesTheByte) {
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) GTEST_SKIP() << "no system codec for windows-1251";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue; // unassigned in 1251; kept as U+0098
        const char byte = static_cast<char>(b);
        const QString expected = decoder.decode(QByteArrayView(&byte, 1));
        ASSERT_EQ(expected.size(), 1);
        EXPECT_EQ(cp1251::ToUnicode(static_cast<unsigned char>(b)), expected[0].unicode()) << b;
    }
    EXPECT_EQ(cp1251::ToUnicode(0x98), u'\u0098');
}

TEST(Cp1251, CharactersOutside1251BecomeOneQuestionMarkEach) {
    QByteArray out;
    const QString text = QString::fromUtf16(u"Ёж \u4E2D\U0001F600!");
    // The emoji is two UTF-16 units, yet it yields a single '?'.
    cp1251::AppendEncoded(out, text.constData(), text.size());
    EXPECT_EQ(out, QByteArray("\xA8\xE6 ?"
                              "?!"));
}

TEST(Cp1251, NulAndControlBytesSurvive) {
    const QByteArray bytes("a\0b\x01\x7F", 5);
    QString text;
    cp1251::AppendDecoded(text, bytes.constData(), bytes.size());
    ASSERT_EQ(text.size(), 5);
    QByteArray back;
    cp1251::AppendEncoded(back, text.constData(), text.size());
    EXPECT_EQ(back, bytes);
}
