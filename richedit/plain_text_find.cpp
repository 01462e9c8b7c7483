// Find in a plain text as the rich document's find does it (QTextDocument::find): paragraph
// by paragraph, a no-break space of the text taken for a blank, QString's matching with or
// without case, and its rule for whole words.
#include "richedit/plain_text.h"

#include <algorithm>

namespace {

// The places where `what` matches, found piece by piece without a copy of the text.
class Matcher {
public:
    Matcher(const TPlainText& text, QStringView what, bool matchCase)
        : text_(text), what_(what), cs_(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
          // A blank of `what` also matches a no-break space; without one the text's no-break
          // spaces need no care.
          blank_(what.contains(u' ')),
          // A match never spans a paragraph; a no-break space matches nothing.
          possible_(!what.isEmpty() && !what.contains(u'\n') && !what.contains(QChar::Nbsp)) {}

    // The first match that starts at or after `from`, or -1.
    int Next(int from) {
        if (!possible_ || from > text_.Length()) return -1;
        const int size = int(what_.size());
        for (int piece = text_.PieceOf(from); piece < text_.PieceCount(); ++piece) {
            const int start = text_.PieceStart(piece);
            const QStringView chars = PieceChars(piece);
            const int offset = std::max(0, from - start);
            const qsizetype inside = chars.indexOf(what_, offset, cs_);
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
