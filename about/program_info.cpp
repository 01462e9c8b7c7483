/*
 * Turns the build's UTF-8 constants into QStrings and assembles, once, the version block the About
 * window reads. The block has a single translation, Russian in code page 1251, and one string
 * table named after that translation, holding the usual version keys.
 */
#include "about/program_info.h"

#include "program_info_values.h" // made by the build from cmake/program_info.cmake

namespace program_info {
QString ProductName() { return QString::fromUtf8(values::kProductName); }
QString Version() { return QString::fromUtf8(values::kProductVersion); }
QString FileVersion() { return QString::fromUtf8(values::kFileVersion); }
QString Copyright() { return QString::fromUtf8(values::kCopyright); }
QString HomePage() { return QString::fromUtf8(values::kHomePage); }
QString AuthorMail() { return QString::fromUtf8(values::kAuthorMail); }
QString DesktopName() { return QString::fromUtf8(values::kDesktopName); }
} // namespace program_info

const VersionBlock& ProgramVersionBlock() {
    // A function-local static: the lambda runs on the first call only, and every later call
    // returns a reference to the same block, which lives until the program ends.
    static const VersionBlock block = [] {
        using namespace program_info;
        const VersionBlock::Translation russian1251{0x0419, 0x04E3};
        VersionBlock b;
        b.translations = {russian1251};
        // The table's key is made by TableName from the same translation, so the table name and
        // the translation entry always agree. LegalTrademarks and Comments are present with empty
        // values, so a query for them finds an empty text rather than nothing.
        b.stringTables[TableName(russian1251)] = {
            {"CompanyName", QString::fromUtf8(values::kMaker)},
            {"FileDescription", QString::fromUtf8(values::kDescription)},
            {"FileVersion", FileVersion()},
            {"InternalName", QString::fromUtf8(values::kInternalName)},
            {"LegalCopyright", Copyright()},
            {"LegalTrademarks", QString()},
            {"OriginalFilename", DesktopName()},
            {"ProductName", ProductName()},
            {"ProductVersion", Version()},
            {"Comments", QString()},
        };
        return b;
    }();
    return block;
}
