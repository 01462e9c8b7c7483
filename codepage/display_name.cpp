/*
 * Rebuilds a path part by part, decoding from Windows-1251 only the parts that hold escaped bytes.
 */
#include "codepage/display_name.h"

#include "codepage/cp1251.h"
#include "platform/file_name.h"

QString DisplayName(const QString& name) {
    if (!HasEscapedBytes(name)) return name;
    QString shown;
    shown.reserve(name.size() + 1);
    for (const QString& part : name.split(u'/')) {
        if (!HasEscapedBytes(part)) {
            shown += part;
        } else {
            const QByteArray bytes = NameBytes(part);
            cp1251::AppendDecoded(shown, bytes.constData(), bytes.size());
        }
        shown += u'/';
    }
    // Drops the slash added after the last part; empty parts from split keep doubled or edge
    // slashes.
    shown.chop(1);
    return shown;
}
