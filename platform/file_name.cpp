/*
 * Maps byte strings to QStrings and back so that every byte string survives the round trip.
 * NameFromBytes walks the bytes: each well-formed UTF-8 sequence is decoded, and each other byte
 * becomes U+DC00 plus that byte. NameBytes reverses this: it re-encodes characters as UTF-8 and
 * turns escapes back into their bytes. The remaining functions bring names in from argv, the
 * environment and getcwd, or do plain string work on paths.
 */
#include "platform/file_name.h"

#include <QDir>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Byte 0x80 becomes U+DC80 and 0xFF becomes U+DCFF. Bytes below 0x80 always start a valid
// sequence, so they are never escaped.
constexpr char16_t kEscapeBase = 0xDC00;

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` (1…4), or 0 when the byte there does
// not start one.
int SequenceLength(const unsigned char* at, qsizetype left) {
    const unsigned char b = at[0];
    if (b < 0x80) return 1;
    int length = 0;
    // The second byte's range is narrowed after E0, ED, F0 and F4 to shut out overlong forms,
    // surrogates and values past U+10FFFF. For example, E0 80 80 is rejected because 0x80 is below
    // 0xA0.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b == 0xE0) length = 3, low = 0xA0;
    else if (b == 0xED) length = 3, high = 0x9F; // no surrogates
    else if (b >= 0xE1 && b <= 0xEF) length = 3;
    else if (b == 0xF0) length = 4, low = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) length = 4;
    else if (b == 0xF4) length = 4, high = 0x8F; // nothing past U+10FFFF
    else return 0;
    // A sequence cut short by the end of the string is rejected, so its lead byte is escaped alone
    // and the following bytes are examined on their own.
    if (left < length || at[1] < low || at[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (!Continuation(at[k])) return 0;
    return length;
}

char32_t Decode(const unsigned char* at, int length) {
    if (length == 1) return at[0];
    // The lead byte keeps 0x7F >> length bits: 0x1F, 0x0F or 0x07. Tracing C3 A9: 0x03 << 6 | 0x29
    // gives U+00E9.
    char32_t code = at[0] & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (at[k] & 0x3F);
    return code;
}

void AppendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

QString NameFromBytes(const QByteArray& bytes) {
    QString name;
    // Each byte yields at most one UTF-16 unit, since a 4-byte sequence makes two, so the string
    // never outgrows this reserve.
    name.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const int length = SequenceLength(data + i, size - i);
        if (length == 0) {
            name.append(QChar(char16_t(kEscapeBase + data[i])));
            ++i;
            continue;
        }
        const char32_t code = Decode(data + i, length);
        // Characters past U+FFFF need a surrogate pair in a QString.
        if (code >= 0x10000) {
            name.append(QChar(QChar::highSurrogate(code)));
            name.append(QChar(QChar::lowSurrogate(code)));
        } else {
            name.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return name;
}

QByteArray NameBytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A proper pair is encoded before the escape test, so its low half is never read as an
        // escaped byte.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else if (const int byte = EscapedByte(name, i); byte >= 0) {
            bytes.append(char(byte));
        } else if (c.isSurrogate()) {
            // A lone surrogate outside U+DC80…U+DCFF, such as U+D800, has no byte of its own and
            // is written as EF BF BD.
            AppendUtf8(bytes, QChar::ReplacementCharacter); // stands for no byte at all
        } else {
            AppendUtf8(bytes, c.unicode());
        }
    }
    return bytes;
}

bool HasEscapedBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (EscapedByte(name, i) >= 0) return true;
    return false;
}

QStringList ArgumentsFromBytes(int argc, const char* const* argv) {
    QStringList arguments;
    // Starting at 1 skips the program's own name.
    for (int i = 1; i < argc; ++i) arguments << NameFromBytes(QByteArray(argv[i]));
    return arguments;
}

QString NameFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? NameFromBytes(QByteArray(value)) : QString();
}

QString CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from 4096.
        // After 1 MiB one more try at 2 MiB is made before giving up with an empty name.
        if (::getcwd(buffer.data(), buffer.size())) return NameFromBytes(QByteArray(buffer.data()));
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

QString DirectoryOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without a slash lies in the current directory.
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString LastPartOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString AbsoluteName(const QString& name, const QString& base) {
    // A relative name is joined to base before cleaning, so "../x" against "/a/b" gives "/a/x".
    if (name.startsWith(u'/')) return QDir::cleanPath(name);
    return QDir::cleanPath(base + u'/' + name);
}
