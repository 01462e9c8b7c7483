#include "settings/reg_format.h"

#include "codepage/cp1251.h"
#include "platform/file_name.h"

#include <QtEndian>

namespace reg_format {
namespace {

QString Quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QString("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
            else if (const int byte = EscapedByte(text, i); byte >= 0)
                out += QString("\\x%1").arg(byte, 2, 16, QChar(u'0'));
            else out += c;
        }
    }
    out += u'"';
    return out;
}

QString Data(const RegValue& v) {
    switch (v.type) {
    case RegType::String: return Quote(v.text);
    case RegType::Integer: return QString("dword:%1").arg(quint32(v.integer), 8, 16, QChar(u'0'));
    case RegType::Binary: {
        QStringList bytes;
        for (char b : v.binary) bytes << QString("%1").arg(quint8(b), 2, 16, QChar(u'0'));
        return "hex:" + bytes.join(u',');
    }
    }
    return {};
}

void WriteKey(const RegKey& key, const QString& path, QString& out) {
    out += u'\n' + (u'[' + path + u']') + u'\n';
    for (const RegValue& v : key.Values())
        out += (v.name.isEmpty() ? QString("@") : Quote(v.name)) + u'=' + Data(v) + u'\n';
    for (const auto& sub : key.SubKeys())
        WriteKey(*sub, path.isEmpty() ? sub->Name() : path + u'\\' + sub->Name(), out);
}

// Reads a quoted string starting at `pos`; leaves `pos` after the closing quote.
bool ReadQuoted(const QString& line, qsizetype& pos, QString& out) {
    if (pos >= line.size() || line[pos] != u'"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == u'"') return true;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (pos >= line.size()) return false;
        const QChar e = line[pos++];
        switch (e.unicode()) {
        case u'\\': out += u'\\'; break;
        case u'"': out += u'"'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'x': {
            bool ok = false;
            const uint code = line.mid(pos, 2).toUInt(&ok, 16);
            if (!ok || pos + 2 > line.size()) return false;
            // Above 0x7F: a byte of a file name that is not UTF-8, as file names hold it.
            out += QChar(char16_t(code < 0x80 ? code : 0xDC00 + code));
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false; // no closing quote
}

bool ReadData(const QString& data, RegValue& value) {
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        value.type = RegType::String;
        return ReadQuoted(data, pos, value.text) && pos == data.size();
    }
    if (data.startsWith(QLatin1String("dword:"))) {
        const QString digits = data.mid(6);
        bool ok = false;
        const quint32 n = digits.toUInt(&ok, 16);
        value.type = RegType::Integer;
        value.integer = qint32(n);
        return ok && digits.size() == 8;
    }
    if (data.startsWith(QLatin1String("hex:"))) {
        value.type = RegType::Binary;
        value.binary.clear();
        const QString bytes = data.mid(4);
        if (bytes.isEmpty()) return true;
        for (const QString& b : bytes.split(u',')) {
            bool ok = false;
            const uint n = b.toUInt(&ok, 16);
            if (!ok || b.size() != 2) return false;
            value.binary.append(char(n));
        }
        return true;
    }
    return false;
}

// A line in UTF-8, or else (a store edited in an old editor) in the display code page. Every
// byte of that code page has a character of its own, so the 1251 bytes of what is read from
// such a line are exactly the bytes that stood in the file.
QString DecodeLine(const QByteArray& bytes, qsizetype number, QStringList& problems) {
    if (bytes.isValidUtf8()) return QString::fromUtf8(bytes);
    problems << QString("строка %1 не в UTF-8, прочитана как Windows-1251").arg(number);
    QString text;
    cp1251::AppendDecoded(text, bytes.constData(), bytes.size());
    return text;
}

} // namespace

QByteArray Write(const RegKey& root) {
    QString out = QLatin1String(kHeader) + u'\n';
    if (!root.Values().empty()) WriteKey(root, QString(), out);
    else
        for (const auto& sub : root.SubKeys()) WriteKey(*sub, sub->Name(), out);
    return out.toUtf8();
}

ParseResult Read(const QByteArray& text, RegKey& root) {
    ParseResult result;
    if (text.isEmpty()) return result; // a store with nothing in it yet
    QList<QByteArray> lines = text.split('\n');
    // A file that ends in the middle of a line was cut short: that line is not trusted.
    const bool cutShort = !text.endsWith('\n');
    lines.removeLast(); // the empty rest after the final line break, or the cut line
    if (cutShort) result.problems << QString("строка %1 оборвана").arg(lines.size() + 1);

    RegKey* key = nullptr;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = DecodeLine(lines[n], n + 1, result.problems);
        if (line.endsWith(u'\r')) line.chop(1);
        if (n == 0) {
            if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
            if (line.trimmed() != QLatin1String(kHeader))
                result.problems << QString("нет заголовка %1").arg(kHeader);
            else continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && !trimmed.startsWith("[-")) {
            key = root.Create(SplitKeyPath(trimmed.mid(1, trimmed.size() - 2)));
            continue;
        }
        RegValue value;
        qsizetype pos = 0;
        bool ok = key != nullptr;
        if (ok && trimmed.startsWith(u'@')) {
            pos = 1;
        } else if (ok) {
            ok = ReadQuoted(trimmed, pos, value.name) && !value.name.isEmpty();
        }
        ok = ok && pos < trimmed.size() && trimmed[pos] == u'=' &&
             ReadData(trimmed.mid(pos + 1), value);
        if (!ok) {
            result.problems << QString("строка %1 не прочитана").arg(n + 1);
            continue;
        }
        key->SetValue(value);
    }
    return result;
}

} // namespace reg_format
