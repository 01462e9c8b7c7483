/*
 * ReadingsOf returns one Reading per candidate code page, best first, each holding the opening
 * lines of the text as that code page shows them. These tests check the ordering, the limits on
 * lines and width, the handling of line breaks and control bytes, and RTF as an extra reading.
 */
#include "codepage/readings.h"

#include "codepage/rus_code.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Readings, EveryReadingBestFirstWithItsFirstLines) {
    const QString text = QString::fromUtf8("Первая строка\r\nВторая строка\nТретья\rЧетвёртая\n"
                                           "Пятая\nШестая\n");
    // Asks for five lines of at most 100 characters each, so the sixth line is left out.
    const std::vector<Reading> readings = ReadingsOf(text.toUtf8(), false, 5, 100);
    ASSERT_EQ(readings.size(), 6u);
    EXPECT_EQ(readings.front().code, rcUtf8);
    // CR LF, LF and CR in the input all come out as a single LF.
    EXPECT_EQ(readings.front().lines,
              QString::fromUtf8("Первая строка\nВторая строка\nТретья\nЧетвёртая\nПятая"));
    std::set<int> codes;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        codes.insert(readings[i].code);
        if (i > 0) {
            EXPECT_LE(readings[i].confidence, readings[i - 1].confidence);
        }
    }
    EXPECT_EQ(codes.size(), 6u);
    // The 1251 reading shows the UTF-8 bytes as 1251 letters.
    for (const Reading& r : readings)
        if (r.code == rcWin) {
            EXPECT_TRUE(r.lines.startsWith(QString::fromUtf8("РџРµСЂ"))) << r.lines.toStdString();
        }
}

TEST(Readings, LongLinesAreCutAndControlsBlanked) {
    const QByteArray bytes = QByteArray(300, 'x') + "\na\x01"
                                                    "b";
    const std::vector<Reading> readings = ReadingsOf(bytes, false, 5, 10);
    // The 300 x's are cut to 10 and end in an ellipsis; the byte 0x01 is shown as a space.
    EXPECT_EQ(readings.front().lines, QString("xxxxxxxxxx") + QChar(0x2026) + "\na b");
}

TEST(Readings, RtfIsOneOfThem) {
    const std::vector<Reading> readings = ReadingsOf("{\\rtf1 text}", false);
    ASSERT_EQ(readings.size(), 7u);
    EXPECT_EQ(readings.front().code, rcRtf);
    EXPECT_EQ(readings.front().lines, "{\\rtf1 text}");
}

} // namespace
