/*
 * Names string tables after their translation and answers path queries on a VersionBlock. A query
 * either finds a string by table and key, or lists the block's translations as table names.
 */
#include "about/version_block.h"

#include <QStringList>

QString TableName(VersionBlock::Translation translation) {
    // Each number becomes four zero-padded hex digits before upper-casing: language 0x0419 with
    // code page 0x04E3 gives "041904E3".
    return QString("%1%2")
        .arg(translation.language, 4, 16, QChar('0'))
        .arg(translation.codePage, 4, 16, QChar('0'))
        .toUpper();
}

namespace {
template <typename Map>
const typename Map::mapped_type* FindNoCase(const Map& map, const QString& name) {
    // A linear scan, because std::map's ordered lookup cannot match without regard to case. The
    // first match in the map's key order wins.
    for (const auto& [key, value] : map)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
}
} // namespace

std::optional<QString> QueryVersionValue(const VersionBlock& block, const QString& path) {
    if (!path.startsWith('\\')) return std::nullopt;
    // The leading backslash is dropped before splitting, so
    // "\StringFileInfo\041904E3\ProductVersion" gives three parts.
    const QStringList parts = path.mid(1).split('\\');
    if (parts.size() == 3 && parts[0].compare("StringFileInfo", Qt::CaseInsensitive) == 0) {
        const auto* table = FindNoCase(block.stringTables, parts[1]);
        if (!table) return std::nullopt;
        const QString* value = FindNoCase(*table, parts[2]);
        return value ? std::optional<QString>(*value) : std::nullopt;
    }
    if (parts.size() == 2 && parts[0].compare("VarFileInfo", Qt::CaseInsensitive) == 0 &&
        parts[1].compare("Translation", Qt::CaseInsensitive) == 0 && !block.translations.empty()) {
        QStringList names;
        for (const VersionBlock::Translation& t : block.translations) names << TableName(t);
        return names.join(' ');
    }
    return std::nullopt;
}
