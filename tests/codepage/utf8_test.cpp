#include "codepage/utf8.h"

#include <gtest/gtest.h>

namespace {

// Decodes the bytes fed in two pieces split at `split` (-1: in one piece).
QString Decode(const QByteArray& bytes, qsizetype split = -1) {
    utf8::Decoder decoder;
    QString out;
    if (split < 0) {
        decoder.Feed(bytes.constData(), bytes.size(), out);
    } else {
        decoder.Feed(bytes.constData(), split, out);
        decoder.Feed(bytes.constData() + split, bytes.size() - split, out);
    }
    decoder.Finish(out);
    return out;
}

QByteArray Encode(const QString& text) {
    QByteArray out;
    utf8::AppendEncoded(out, text.constData(), text.size());
    return out;
}

const QString kR = QString(QChar(0xFFFD));

TEST(Utf8, WellFormedTextReadsAndWritesBackWhateverItHolds) {
    const QString texts[] = {
        QString(),
        QString::fromUtf8("Ёлка, ёжик и «кавычки» — №5…"),
        QString::fromUtf8("ASCII only\r\n"),
        QString::fromUtf8("中文, ελληνικά, עברית, 😀 и 𝄞"),
        QString::fromUtf8("a\0b", 3),
        QString::fromUtf8("\xEF\xBF\xBF and \xF4\x8F\xBF\xBF"), // the last code points
    };
    for (const QString& text : texts) {
        const QByteArray bytes = text.toUtf8();
        EXPECT_EQ(Encode(text), bytes) << bytes.toHex().constData();
        EXPECT_EQ(Decode(bytes), text) << bytes.toHex().constData();
    }
}

TEST(Utf8, ACharacterSplitBetweenChunksIsWhole) {
    const QByteArray bytes = QString::fromUtf8("aЖ€😀b").toUtf8(); // 1, 2, 3, 4 bytes
    for (qsizetype split = 0; split <= bytes.size(); ++split)
        EXPECT_EQ(Decode(bytes, split), QString::fromUtf8("aЖ€😀b")) << split;
    // Fed a byte at a time.
    utf8::Decoder decoder;
    QString out;
    for (const char b : bytes) decoder.Feed(&b, 1, out);
    decoder.Finish(out);
    EXPECT_EQ(out, QString::fromUtf8("aЖ€😀b"));
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xFF", kR},                            // never in UTF-8
        {"a\x80z", "a" + kR + "z"},              // a lone continuation byte
        {"\xC0\xAF", kR + kR},                   // an overlong form: two bytes, two marks
        {"\xE0\x80\xAF", kR + kR + kR},          // overlong with three bytes
        {"\xED\xA0\x80", kR + kR + kR},          // a surrogate
        {"\xF4\x90\x80\x80", kR + kR + kR + kR}, // past U+10FFFF
        {"\xE2\x82z", kR + "z"},                 // a character cut short: one mark
        {"\xF0\x9F\x98", kR},                    // cut short by the end of the file
        {"\xD0", kR},
        {"\xD0\xD0\x96", kR + QString::fromUtf8("Ж")},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", QString(6, QChar(0xFFFD))}, // Привет in 1251
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.text) << c.bytes.toHex().constData();
        for (qsizetype split = 1; split < c.bytes.size(); ++split)
            EXPECT_EQ(Decode(c.bytes, split), c.text)
                << c.bytes.toHex().constData() << " split at " << split;
    }
}

TEST(Utf8, AByteOrderMarkAtTheStartIsDroppedAndNeverWritten) {
    const QByteArray withMark = "\xEF\xBB\xBF" + QString::fromUtf8("Да").toUtf8();
    for (qsizetype split = 0; split <= withMark.size(); ++split)
        EXPECT_EQ(Decode(withMark, split), QString::fromUtf8("Да")) << split;
    // Elsewhere it is a character of the text (a zero-width no-break space) and stays.
    const QString inside = QString::fromUtf8("Д") + QChar(0xFEFF) + "a";
    EXPECT_EQ(Decode(inside.toUtf8()), inside);
    EXPECT_EQ(Encode(QString::fromUtf8("Да")), QString::fromUtf8("Да").toUtf8());
}

TEST(Utf8, ASurrogateWithoutItsPairIsWrittenAsQuestionMark) {
    const QString text = QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00);
    EXPECT_EQ(Encode(text), QByteArray("a?b?"));
}

TEST(Utf8, DecodeOneSaysWhatItTook) {
    const auto one = [](const QByteArray& b) {
        return utf8::DecodeOne(reinterpret_cast<const unsigned char*>(b.constData()), b.size());
    };
    EXPECT_EQ(one("\xD0\x96").ch, U'Ж');
    EXPECT_EQ(one("\xD0\x96").length, 2);
    EXPECT_TRUE(one("\xE2\x82").cut);
    EXPECT_TRUE(one("\xE2\x82").broken);
    EXPECT_FALSE(one("\xE2\x82z").cut);
    EXPECT_EQ(one("\xE2\x82z").length, 2);
}

} // namespace
