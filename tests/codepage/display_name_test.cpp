// File names as the window shows them.
#include "codepage/display_name.h"
#include "platform/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayNameTest, PartsNotInUtf8AreShownAsWindows1251) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"/home/u/notes.txt", "/home/u/notes.txt"},
        {"/home/u/\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.txt",
         QString::fromUtf16(u"/home/u/Привет.txt")},
        {"/home/u/\xcf\xf0\xe8\xe2\xe5\xf2.txt", QString::fromUtf16(u"/home/u/Привет.txt")},
        // The whole part is read in 1251, also its bytes that would pass for UTF-8 ("а" is
        // D0 B0 in UTF-8, "Ра" in 1251).
        {"/\xd0\xb0\xcf/x", QString::fromUtf16(u"/Р°П/x")},
        // A UTF-8 folder stays as it is beside a 1251 name in it.
        {"/\xd0\x94\xd0\xbe\xd0\xba/\xc4\xee\xea.txt", QString::fromUtf16(u"/Док/Док.txt")},
        {"\xcf\xf0/", QString::fromUtf16(u"Пр/")},
        {"\x98", QString(QChar(0x98))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayName(NameFromBytes(c.bytes)), c.shown) << c.bytes.toHex().constData();
}

} // namespace
