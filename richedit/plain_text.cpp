#include "richedit/plain_text.h"

#include <algorithm>
#include <utility>

namespace {

// A piece as it is filled; an edit that leaves one longer than kMaxPiece splits it, one
// shorter than kMinPiece is merged with a neighbour.
constexpr int kPieceSize = 64 * 1024;
constexpr int kMaxPiece = 2 * kPieceSize;
constexpr int kMinPiece = kPieceSize / 8;

// Appends the offsets of the line breaks of `text`, counted from `base`.
void ScanBreaks(QStringView text, int base, std::vector<int>& out) {
    for (qsizetype at = 0; (at = text.indexOf(u'\n', at)) >= 0; ++at) out.push_back(base + int(at));
}

// Appends characters to pieces of at most `pieceSize`, starting new ones as they fill, and
// finds the line breaks on the way.
void FillPieces(QStringView text, int pieceSize, std::vector<QString>& pieces,
                std::vector<std::vector<int>>& breaks) {
    while (!text.isEmpty()) {
        if (pieces.empty() || pieces.back().size() >= pieceSize) {
            pieces.emplace_back();
            pieces.back().reserve(pieceSize);
            breaks.emplace_back();
        }
        QString& piece = pieces.back();
        const qsizetype take = std::min<qsizetype>(text.size(), pieceSize - piece.size());
        ScanBreaks(text.first(take), int(piece.size()), breaks.back());
        piece.append(text.first(take));
        text = text.sliced(take);
    }
}

// Pieces of about a given size filled from views appended in order.
class PieceFiller {
public:
    explicit PieceFiller(int pieceSize) : pieceSize_(pieceSize) {}
    void Append(QStringView text) { FillPieces(text, pieceSize_, texts_, breaks_); }
    // Moves the pieces out, each made by `make(text, breaks)`.
    template <class Piece, class Make>
    std::vector<Piece> Take(Make make) {
        std::vector<Piece> pieces;
        pieces.reserve(texts_.size());
        for (size_t i = 0; i < texts_.size(); ++i)
            pieces.push_back(make(std::move(texts_[i]), std::move(breaks_[i])));
        texts_.clear();
        breaks_.clear();
        return pieces;
    }

private:
    int pieceSize_;
    std::vector<QString> texts_;
    std::vector<std::vector<int>> breaks_;
};

} // namespace

TPlainText::TPlainText() {
    pieces_.emplace_back();
    Reindex(0);
}

int TPlainText::Length() const { return length_; }
int TPlainText::LineCount() const { return breaks_ + 1; }

int TPlainText::PieceCount() const { return int(pieces_.size()); }

QStringView TPlainText::Piece(int index) const {
    if (index < 0 || index >= PieceCount()) return {};
    return pieces_[size_t(index)].text;
}

int TPlainText::PieceStart(int index) const {
    if (index < 0) return 0;
    if (index >= PieceCount()) return length_;
    return pieceStart_[size_t(index)];
}

int TPlainText::PieceOf(int position) const {
    position = std::clamp(position, 0, length_);
    const auto after = std::upper_bound(pieceStart_.begin(), pieceStart_.end(), position);
    return std::max(0, int(after - pieceStart_.begin()) - 1);
}

int TPlainText::LineOf(int position) const {
    position = std::clamp(position, 0, length_);
    const int piece = PieceOf(position);
    const std::vector<int>& breaks = pieces_[size_t(piece)].breaks;
    const int offset = position - pieceStart_[size_t(piece)];
    return piecesBreaks_[size_t(piece)] +
           int(std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
}

int TPlainText::LineStart(int line) const {
    if (line < 0 || line > breaks_) return -1;
    if (line == 0) return 0;
    // The line starts after the break numbered line - 1; it is in the last piece that has
    // no more breaks before it.
    const int before = line - 1;
    const auto after = std::upper_bound(piecesBreaks_.begin(), piecesBreaks_.end(), before);
    const size_t piece = size_t(after - piecesBreaks_.begin() - 1);
    return pieceStart_[piece] + pieces_[piece].breaks[size_t(before - piecesBreaks_[piece])] + 1;
}

int TPlainText::LineLength(int line) const {
    const int start = LineStart(line);
    if (start < 0) return 0;
    const int end = line == breaks_ ? length_ : LineStart(line + 1) - 1;
    return end - start;
}

QString TPlainText::LineText(int line) const {
    const int start = LineStart(line);
    return start < 0 ? QString() : Mid(start, LineLength(line));
}

QString TPlainText::Mid(int position, int length) const {
    position = std::clamp(position, 0, length_);
    length = std::clamp(length, 0, length_ - position);
    QString text;
    text.reserve(length);
    for (int piece = PieceOf(position); length > 0; ++piece) {
        const QStringView chars = pieces_[size_t(piece)].text;
        const int offset = position - pieceStart_[size_t(piece)];
        const int take = std::min(int(chars.size()) - offset, length);
        text.append(chars.sliced(offset, take));
        position += take;
        length -= take;
    }
    return text;
}

QChar TPlainText::At(int position) const {
    if (position < 0 || position >= length_) return QChar(u'\0');
    const int piece = PieceOf(position);
    return pieces_[size_t(piece)].text[position - pieceStart_[size_t(piece)]];
}

QString TPlainText::Text() const {
    QString text;
    text.reserve(length_);
    for (const Piece_& piece : pieces_) text.append(piece.text);
    return text;
}

void TPlainText::Clear() { *this = TPlainText(); }

void TPlainText::Reindex(int fromPiece) {
    const size_t count = pieces_.size();
    pieceStart_.resize(count);
    piecesBreaks_.resize(count);
    size_t piece = size_t(std::max(0, fromPiece));
    int start = 0, breaks = 0;
    if (piece > 0) {
        start = pieceStart_[piece - 1] + int(pieces_[piece - 1].text.size());
        breaks = piecesBreaks_[piece - 1] + int(pieces_[piece - 1].breaks.size());
    }
    for (; piece < count; ++piece) {
        pieceStart_[piece] = start;
        piecesBreaks_[piece] = breaks;
        start += int(pieces_[piece].text.size());
        breaks += int(pieces_[piece].breaks.size());
    }
    length_ = start;
    breaks_ = breaks;
}

void TPlainText::Rebalance(int piece) {
    if (piece < 0 || piece >= PieceCount()) return;
    const size_t at = size_t(piece);
    const int size = int(pieces_[at].text.size());
    if (size <= kMaxPiece && (size >= kMinPiece || pieces_.size() == 1)) return;
    size_t first = at, last = at; // the pieces to join and cut again
    if (size < kMinPiece) {
        // A small piece goes into its smaller neighbour.
        const bool hasLeft = at > 0, hasRight = at + 1 < pieces_.size();
        const bool left =
            hasLeft && (!hasRight || pieces_[at - 1].text.size() <= pieces_[at + 1].text.size());
        (left ? first : last) = left ? at - 1 : at + 1;
    }
    int total = 0;
    for (size_t i = first; i <= last; ++i) total += int(pieces_[i].text.size());
    // Pieces of even size, each at most kPieceSize, or one when it all fits in kMaxPiece.
    const int count = total <= kMaxPiece ? 1 : (total + kPieceSize - 1) / kPieceSize;
    PieceFiller filler((total + count - 1) / count);
    for (size_t i = first; i <= last; ++i) filler.Append(pieces_[i].text);
    PutPieces(int(first), int(last), filler.Take<Piece_>(MakePiece));
}

int TPlainText::PutPieces(int first, int last, std::vector<Piece_> pieces) {
    pieces_.erase(pieces_.begin() + first, pieces_.begin() + last + 1);
    if (pieces.empty() && pieces_.empty()) pieces.emplace_back(); // an empty text has one
    const int count = int(pieces.size());
    pieces_.insert(pieces_.begin() + first, std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
    Reindex(first);
    return count;
}

QString TPlainText::Replace(int position, int length, QStringView text) {
    position = std::clamp(position, 0, length_);
    length = std::clamp(length, 0, length_ - position);
    QString removed = Mid(position, length);
    if (length == 0 && text.isEmpty()) return removed;
    const int first = PieceOf(position);
    const int last = length == 0 ? first : PieceOf(position + length - 1);
    const int offset = position - pieceStart_[size_t(first)];
    Piece_& piece = pieces_[size_t(first)];
    if (first == last) {
        // Within one piece: the characters and the break offsets after them move. (The
        // breaks are found first: `text` may be a view of this very piece.)
        std::vector<int> added;
        ScanBreaks(text, offset, added);
        piece.text.replace(offset, length, text.data(), text.size());
        std::vector<int>& breaks = piece.breaks;
        const auto from = std::lower_bound(breaks.begin(), breaks.end(), offset);
        const auto to = std::lower_bound(from, breaks.end(), offset + length);
        const int shift = int(text.size()) - length;
        for (auto b = to; b != breaks.end(); ++b) *b += shift;
        const auto at = breaks.erase(from, to);
        breaks.insert(at, added.begin(), added.end());
        Reindex(first);
        Rebalance(first);
        return removed;
    }
    // Across pieces: what is left of the first and the last piece joins the new text and
    // becomes the pieces in their place.
    const Piece_& lastPiece = pieces_[size_t(last)];
    const QStringView head = QStringView(piece.text).first(offset);
    const QStringView tail =
        QStringView(lastPiece.text).sliced(position + length - pieceStart_[size_t(last)]);
    const int total = int(head.size() + text.size() + tail.size());
    const int count = std::max(1, (total + kPieceSize - 1) / kPieceSize);
    PieceFiller filler((total + count - 1) / count);
    filler.Append(head);
    filler.Append(text);
    filler.Append(tail);
    // Pieces cut evenly are small only when there is one of them.
    if (PutPieces(first, last, filler.Take<Piece_>(MakePiece)) == 1) Rebalance(first);
    return removed;
}

void TPlainText::ReplaceEach(const std::vector<int>& positions, int length, QStringView text) {
    std::vector<Range> ranges;
    ranges.reserve(positions.size());
    for (const int position : positions) ranges.push_back({position, length, text});
    ReplaceRanges(ranges);
}

void TPlainText::ReplaceRanges(const std::vector<Range>& ranges) {
    if (ranges.empty()) return;
    PieceFiller filler(kPieceSize);
    // Copies the old text up to `end` from where the copy stands.
    size_t piece = 0;
    int done = 0; // old positions before it are copied or replaced
    auto copyTo = [&](int end) {
        while (done < end) {
            while (pieceStart_[piece] + pieces_[piece].text.size() <= done) ++piece;
            const int offset = done - pieceStart_[piece];
            const int take = std::min(int(pieces_[piece].text.size()) - offset, end - done);
            filler.Append(QStringView(pieces_[piece].text).sliced(offset, take));
            done += take;
        }
    };
    auto skipTo = [&](int end) { done = std::max(done, end); };
    for (const Range& range : ranges) {
        const int position = std::clamp(range.position, 0, length_);
        if (position < done) continue; // overlaps the one before
        copyTo(position);
        filler.Append(range.text);
        skipTo(position + std::clamp(range.length, 0, length_ - position));
    }
    copyTo(length_);
    PutPieces(0, PieceCount() - 1, filler.Take<Piece_>(MakePiece));
    Rebalance(PieceCount() - 1); // the last piece is what was left over
}

void TPlainText::Builder::Append(QStringView text) {
    FillPieces(text, kPieceSize, pieces_, breaks_);
}

TPlainText TPlainText::Builder::Finish() {
    TPlainText text;
    std::vector<Piece_> pieces;
    pieces.reserve(pieces_.size());
    for (size_t i = 0; i < pieces_.size(); ++i)
        pieces.push_back(MakePiece(std::move(pieces_[i]), std::move(breaks_[i])));
    pieces_.clear();
    breaks_.clear();
    text.PutPieces(0, 0, std::move(pieces));
    text.Rebalance(text.PieceCount() - 1); // the last piece is what was left over
    return text;
}
