/*
 * Works out which characters survive a save in a given code page, and finds or replaces the ones
 * that do not. CodePageFit builds a 256-entry table over display bytes for one-byte code pages. It
 * sends each byte through the program's writing and reading converters and checks the result
 * against the detector's table for that code page. Holds maps a character to its display byte and
 * looks it up there. FindUnholdable, Substitution::Needed and Substitution::Apply all walk the
 * text with ForEachChar, skip structure characters and consult the same fit. A look-alike counts
 * only when every one of its characters is held.
 */
#include "codepage/code_page_fit.h"

#include "codepage/cp1251.h"
#include "codepage/detector_model.h"
#include "codepage/rus_code.h"
#include "codepage/tconv.h"

#include <unordered_set>

namespace {

// Not characters of the plain text: the writer turns them into line breaks or leaves them out.
bool IsStructure(char32_t ch) {
    return ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator ||
           ch == QChar::ObjectReplacementCharacter;
}

// The characters of a text one by one, a surrogate pair as one.
template <typename Visit>
void ForEachChar(QStringView text, Visit visit) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = i;
        char32_t ch = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // The visitor gets the start index and the length in UTF-16 units, 2 for a pair and 1
        // otherwise, so callers can copy the exact slice.
        visit(ch, at, i + 1 - at);
    }
}

} // namespace

// Other code pages leave keeps_ all false, which Holds never reads because it returns before the
// lookup. An absent converter is treated as leaving the byte unchanged.
CodePageFit::CodePageFit(int code, bool pdos, const std::bitset<256>& brought) : code_(code) {
    if (!IsSingleByteCode(code)) return;
    const ByteConverter write = WritingConverter(code, pdos);
    const ByteConverter read = ReadingConverter(code, pdos);
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80 || code == rcWin) {
            keeps_[std::size_t(b)] = true;
            continue;
        }
        unsigned char inFile = static_cast<unsigned char>(b);
        if (write) write(&inFile, 1);
        unsigned char back = inFile;
        if (read) read(&back, 1);
        if (back != b) continue; // the program itself would show another character
        // A byte written below 0x80 has no upper-half meaning to compare, so it stays kept only if
        // `brought` marks it.
        const bool meansIt = inFile >= 0x80 && detector::kUpperHalves[code][inFile - 0x80] ==
                                                   cp1251::ToUnicode(static_cast<unsigned char>(b));
        keeps_[std::size_t(b)] = meansIt || brought[std::size_t(b)];
    }
}

bool CodePageFit::Holds(char32_t ch) const {
    if (code_ == rcUtf8) return ch != 0xFFFD && !QChar::isSurrogate(ch);
    if (!IsSingleByteCode(code_)) return true; // RTF; an unknown code page cannot write at all
    // This must come before the lookup, because FromUnicode also returns '?' for a character it
    // has no byte for, and that case is rejected below.
    if (ch == u'?') return true;
    // Characters outside the BMP cannot pass through the char16_t conversion.
    if (ch > 0xFFFF) return false;
    const unsigned char b = cp1251::FromUnicode(char16_t(ch));
    return b != '?' && keeps_[b];
}

LookAlike LookAlikeIn(char32_t ch, const CodePageFit& fit) {
    LookAlike alike = LookAlikeOf(ch);
    if (!alike.found) return {};
    bool kept = true;
    // Every character of the look-alike must be held, or the whole look-alike is dropped.
    ForEachChar(alike.text, [&](char32_t c, qsizetype, qsizetype) { kept = kept && fit.Holds(c); });
    return kept ? alike : LookAlike{};
}

Unholdable FindUnholdable(QStringView text, const CodePageFit& fit) {
    Unholdable found;
    std::unordered_set<char32_t> seen;
    ForEachChar(text, [&](char32_t ch, qsizetype at, qsizetype) {
        if (IsStructure(ch) || fit.Holds(ch)) return;
        // count rises on every occurrence, so firstPosition is set only once.
        if (found.count++ == 0) found.firstPosition = at;
        // A repeated character stops here, so distinct, firstFew and anyLookAlike see each
        // character only once.
        if (!seen.insert(ch).second) return;
        ++found.distinct;
        if (found.firstFew.size() < std::size_t(Unholdable::kShown)) found.firstFew.push_back(ch);
        found.anyLookAlike = found.anyLookAlike || LookAlikeIn(ch, fit).found;
    });
    return found;
}

bool Substitution::Needed(QStringView text) const {
    bool needed = false;
    ForEachChar(text, [&](char32_t ch, qsizetype, qsizetype) {
        needed = needed || (!IsStructure(ch) && !fit.Holds(ch));
    });
    return needed;
}

void Substitution::Apply(QStringView text, QString& out) const {
    ForEachChar(text, [&](char32_t ch, qsizetype at, qsizetype length) {
        if (IsStructure(ch) || fit.Holds(ch)) {
            // Copying the slice rather than ch keeps a surrogate pair as its two original units.
            out.append(text.sliced(at, length));
            return;
        }
        if (with == Replacement::LookAlikes) {
            if (const LookAlike alike = LookAlikeIn(ch, fit); alike.found) {
                out.append(alike.text);
                return;
            }
        }
        // One '?' replaces the whole character, so a surrogate pair shrinks from two units to one.
        out.append(u'?');
    });
}
