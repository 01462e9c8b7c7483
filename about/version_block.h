#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

// A program's version information: string tables, one per language and code page, named as
// "041904E3" (language 0x0419 Russian, code page 0x04E3 = 1251), and the list of translations.
struct VersionBlock {
    struct Translation {
        unsigned language = 0;
        unsigned codePage = 0;
    };
    std::vector<Translation> translations;
    std::map<QString, std::map<QString, QString>> stringTables; // "041904E3" → key → value
};

// "041904E3" for Russian in code page 1251: four hex digits each, upper case.
QString TableName(VersionBlock::Translation translation);

// A value by its path: "\StringFileInfo\041904E3\ProductVersion" for a string,
// "\VarFileInfo\Translation" for the translations ("041904E3" for each, blank-separated).
// Table and key names match without regard to case; anything else is not found.
std::optional<QString> QueryVersionValue(const VersionBlock& block, const QString& path);
