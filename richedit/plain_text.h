#pragma once

#include "codepage/tconversion.h"

#include <QIODevice>
#include <QString>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

// A plain text of any size as the text control keeps it: the characters in pieces of at most
// 128K (64K as they are filled), each knowing where its line breaks are, so that finding a
// line, a position or a piece of text costs a search over the pieces, never a walk over the
// text.
// A line break is the one character '\n' and counts as one position, as a paragraph break does
// in the rich text. Positions run from 0 to Length(); lines from 0 to LineCount() - 1.
class TPlainText {
public:
    TPlainText();

    int Length() const;    // characters, each line break counted once
    int LineCount() const; // line breaks + 1
    bool IsEmpty() const { return Length() == 0; }

    int LineOf(int position) const; // clamped into the text
    int LineStart(int line) const;  // -1 for a line past the last
    int LineLength(int line) const; // without its break
    QString LineText(int line) const;
    QString Mid(int position, int length) const; // clamped into the text
    QChar At(int position) const;                // '\0' outside the text
    QString Text() const;                        // the whole text, lines joined by '\n'

    // The text's pieces in order (their concatenation is Text()); for saving and searching
    // without a copy of the whole. A piece may end inside a surrogate pair; a view of a piece
    // lasts until the next edit. An empty text has one empty piece, no other piece is empty.
    int PieceCount() const;
    QStringView Piece(int index) const;
    int PieceStart(int index) const; // position of the piece's first character
    int PieceOf(int position) const; // the piece holding the position (the last for Length())

    // Replaces `length` characters at `position` by `text` ('\n' for line breaks). Both are
    // clamped into the text. Returns the removed characters.
    QString Replace(int position, int length, QStringView text);
    // Replaces `length` characters at each of `positions` (ascending, not overlapping) by
    // `text`, in one pass over the text whatever the number of positions.
    void ReplaceEach(const std::vector<int>& positions, int length, QStringView text);
    // Several replacements at once, each range given in the text as it is before any of them
    // (ascending, not overlapping; one that overlaps the one before it is left out), in one
    // pass over the text: how undo puts back a replacement everywhere.
    struct Range {
        int position = 0;
        int length = 0;
        QStringView text;
    };
    void ReplaceRanges(const std::vector<Range>& ranges);
    void Clear();

    // Builds a text in one pass: characters appended at the end, the pieces filled in order.
    class Builder {
    public:
        void Append(QStringView text);
        TPlainText Finish();

    private:
        std::vector<QString> pieces_;
        std::vector<std::vector<int>> breaks_; // of each piece, found as it is filled
    };

    // The first match of `what` that starts at or after `from` and ends at or before `to`
    // (-1: the end of the text), or -1. The matches are the rich document's find's: never
    // across a line break, a no-break space of the text taken for a blank, letters compared
    // by their case folding unless `matchCase`. Whole words: neither end of the match touches
    // a letter or digit ('_' is neither); a match that does is passed over together with the
    // character after it.
    int Find(QStringView what, int from, int to, bool matchCase, bool wholeWord) const;
    // Every match in [from, to) in order, not overlapping; the same rules as Find.
    std::vector<int> FindAll(QStringView what, int from, int to, bool matchCase,
                             bool wholeWord) const;

private:
    struct Piece_ {
        QString text;
        std::vector<int> breaks; // offsets of the '\n's in text
    };
    static Piece_ MakePiece(QString text, std::vector<int> breaks) {
        return {std::move(text), std::move(breaks)};
    }
    void Reindex(int fromPiece);
    void Rebalance(int piece);
    // Puts `pieces` in place of the pieces first…last and returns how many there are now.
    int PutPieces(int first, int last, std::vector<Piece_> pieces);

    std::vector<Piece_> pieces_;
    std::vector<int> pieceStart_;   // first position of each piece
    std::vector<int> piecesBreaks_; // line breaks before each piece
    int length_ = 0;
    int breaks_ = 0;
};

// Stream load and save of a plain text, as the rich document's stream load and save do them:
// every line break of the file (CR LF, LF or CR) becomes one '\n'; on save each '\n' becomes the
// converter's line break. Load throws EStreamReadError on a failed read (nothing is returned
// then); save throws EStreamError when the stream does not take every byte.
namespace plain_text_stream {
TPlainText Load(QIODevice& stream, TConversion& conversion);
void Save(const TPlainText& text, QIODevice& stream, TConversion& conversion);
} // namespace plain_text_stream
