// Find in a plain text as the rich document's find does it (QTextDocument::find): paragraph
// by paragraph, a no-break space of the text taken for a blank, QString's matching with or
// without case, and its rule for whole words.
#include "richedit/plain_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A search that goes at the speed of a search for one character: the characters that match
// one chosen character of `what` are looked for with Qt's quick search for a character, and
// each place found is compared whole as QString compares. Qt's own search without case folds
// every character of the text, and its search of a short word hashes every character, both
// several times slower.
class AnchoredSearch {
public:
    AnchoredSearch(QStringView what, Qt::CaseSensitivity cs) : what_(what), cs_(cs) {
        anchor_ = ChooseAnchor(what);
        if (anchor_ < 0) return;
        if (cs == Qt::CaseSensitive) {
            variants_[count_++] = what[anchor_].unicode();
            return;
        }
        const char16_t folded = QChar::toCaseFolded(what[anchor_].unicode());
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (QChar::toCaseFolded(char16_t(c)) != folded) continue;
            if (count_ == kMaxVariants) {
                anchor_ = -1; // too many to look for one by one
                return;
            }
            variants_[count_++] = char16_t(c);
        }
    }
    bool Usable() const { return anchor_ >= 0; }

    // The first match in `chars` at or after `from`, or -1.
    qsizetype IndexIn(QStringView chars, qsizetype from) const {
        const qsizetype last = chars.size() - what_.size(); // the last place a match starts
        if (from > last) return -1;
        std::array<qsizetype, kMaxVariants> next{};
        for (int i = 0; i < count_; ++i)
            next[i] = chars.indexOf(QChar(variants_[i]), from + anchor_);
        for (;;) {
            int nearest = -1;
            for (int i = 0; i < count_; ++i)
                if (next[i] >= 0 && (nearest < 0 || next[i] < next[nearest])) nearest = i;
            if (nearest < 0 || next[nearest] - anchor_ > last) return -1;
            const qsizetype at = next[nearest] - anchor_;
            if (chars.sliced(at, what_.size()).compare(what_, cs_) == 0) return at;
            next[nearest] = chars.indexOf(QChar(variants_[nearest]), next[nearest] + 1);
        }
    }

private:
    static constexpr int kMaxVariants = 4;

    // The character of `what` least likely to be common in a text: not a blank, nor one of
    // the most frequent letters; never half of a surrogate pair, whose folding depends on its
    // other half. -1 when there is none.
    static qsizetype ChooseAnchor(QStringView what) {
        static constexpr char16_t kFrequent[] = u" оеаинтсрвлeaoitnsr";
        qsizetype best = -1;
        int bestScore = -1;
        for (qsizetype i = 0; i < what.size(); ++i) {
            if (what[i].isSurrogate()) continue;
            const char16_t folded = QChar::toCaseFolded(what[i].unicode());
            const int score =
                folded == u' '                                                             ? 0
                : std::u16string_view(kFrequent).find(folded) != std::u16string_view::npos ? 1
                                                                                           : 2;
            if (score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        return best;
    }

    QStringView what_;
    Qt::CaseSensitivity cs_;
    qsizetype anchor_ = -1;
    std::array<char16_t, kMaxVariants> variants_{};
    int count_ = 0;
};

// The places where `what` matches, found piece by piece without a copy of the text.
class Matcher {
public:
    Matcher(const TPlainText& text, QStringView what, bool matchCase)
        : text_(text), what_(what), cs_(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
          // A blank of `what` also matches a no-break space; without one the text's no-break
          // spaces need no care.
          blank_(what.contains(u' ')),
          // A match never spans a paragraph; a no-break space matches nothing.
          possible_(!what.isEmpty() && !what.contains(u'\n') && !what.contains(QChar::Nbsp)),
          // Qt's search with case is quicker for a longer word, which it skips along.
          anchored_(!possible_ || (matchCase && what.size() > 5) ? QStringView() : what, cs_) {}

    // The first match that starts at or after `from`, or -1.
    int Next(int from) {
        if (!possible_ || from > text_.Length()) return -1;
        const int size = int(what_.size());
        for (int piece = text_.PieceOf(from); piece < text_.PieceCount(); ++piece) {
            const int start = text_.PieceStart(piece);
            const QStringView chars = PieceChars(piece);
            const int offset = std::max(0, from - start);
            const qsizetype inside = anchored_.Usable() ? anchored_.IndexIn(chars, offset)
                                                        : chars.indexOf(what_, offset, cs_);
            if (inside >= 0) return start + int(inside);
            // A match that starts here and ends in a piece after this one.
            if (size == 1 || piece + 1 == text_.PieceCount()) continue;
            const int spanFrom = std::max(offset, int(chars.size()) - size + 1);
            if (spanFrom >= chars.size()) continue;
            const int here = int(chars.size()) - spanFrom; // characters of this piece
            QString window = text_.Mid(start + spanFrom, here + size - 1);
            if (blank_) window.replace(QChar::Nbsp, u' ');
            const qsizetype across = QStringView(window).indexOf(what_, 0, cs_);
            if (across >= 0 && across < here) return start + spanFrom + int(across);
        }
        return -1;
    }

private:
    // The piece's characters, no-break spaces as blanks when they matter.
    QStringView PieceChars(int piece) {
        const QStringView chars = text_.Piece(piece);
        if (!blank_ || !chars.contains(QChar::Nbsp)) return chars;
        if (blankedPiece_ != piece) {
            blanked_ = chars.toString();
            blanked_.replace(QChar::Nbsp, u' ');
            blankedPiece_ = piece;
        }
        return blanked_;
    }

    const TPlainText& text_;
    QStringView what_;
    Qt::CaseSensitivity cs_;
    bool blank_;
    bool possible_;
    AnchoredSearch anchored_;
    QString blanked_;
    int blankedPiece_ = -1;
};

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber(); }

// Calls `found(position)` for each match in [from, to) in order until it returns false.
template <class Found>
void ForEachMatch(const TPlainText& text, QStringView what, int from, int to, bool matchCase,
                  bool wholeWord, Found found) {
    const int length = text.Length();
    const int size = int(what.size());
    to = to < 0 ? length : std::min(to, length);
    Matcher matcher(text, what, matchCase);
    for (int at = matcher.Next(std::max(0, from)); at >= 0 && at + size <= to;) {
        if (wholeWord && ((at > 0 && IsWordCharacter(text.At(at - 1))) ||
                          (at + size < length && IsWordCharacter(text.At(at + size))))) {
            // Not a word of its own: the search goes on after the character that follows.
            at = matcher.Next(at + size + 1);
            continue;
        }
        if (!found(at)) return;
        at = matcher.Next(at + size);
    }
}

} // namespace

int TPlainText::Find(QStringView what, int from, int to, bool matchCase, bool wholeWord) const {
    int match = -1;
    ForEachMatch(*this, what, from, to, matchCase, wholeWord, [&match](int at) {
        match = at;
        return false;
    });
    return match;
}

std::vector<int> TPlainText::FindAll(QStringView what, int from, int to, bool matchCase,
                                     bool wholeWord) const {
    std::vector<int> matches;
    ForEachMatch(*this, what, from, to, matchCase, wholeWord, [&matches](int at) {
        matches.push_back(at);
        return true;
    });
    return matches;
}
