#pragma once

#include "richedit/char_widths.h"
#include "richedit/display_lines.h"
#include "richedit/plain_text.h"
#include "richedit/plain_undo.h"

#include <QFont>
#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

// A text from outside (the clipboard, a drop, an input method) in the editor's form: '\n' for
// every line break.
QString PlainLines(QString text);

// The plain text behind the text control, with its selection, undo steps and the geometry of
// its display lines. Positions count a line break as one character. Geometry is in the text's
// own coordinates: x from the left edge of the text, display line n at y = n * LineHeight().
// Nothing here walks the whole text for a key, a caret move or a line number.
class TPlainEditor : public QObject {
    Q_OBJECT
public:
    TPlainEditor();

    const TPlainText& Text() const { return text_; }
    int Length() const { return text_.Length(); }
    // A new text in place of the old one: no undo steps, unmodified, the caret at the start.
    void SetText(TPlainText text);
    // Lets go of the text before a new one is read, so that the two are never held at once;
    // tells nobody: SetText follows (or a failed load, which ends in an empty text anyway).
    void ReleaseText();

    // Selection: the anchor stays, the position moves.
    int Anchor() const { return anchor_; }
    int Position() const { return position_; }
    int SelStart() const { return std::min(anchor_, position_); }
    int SelEnd() const { return std::max(anchor_, position_); }
    bool HasSelection() const { return anchor_ != position_; }
    void SetSelection(int anchor, int position);
    void MoveTo(int position, bool keepAnchor);
    QString SelectedText() const;

    // Edits, each an undo step (typed characters merge) unless a group holds them together.
    void Insert(QStringView text, bool typing = false); // in place of the selection
    void Backspace(bool word = false);
    void DeleteForward(bool word = false);
    int ReplaceAll(const QString& what, const QString& with, bool matchCase);
    void BeginGroup() { undo_.BeginGroup(); }
    void EndGroup() { undo_.EndGroup(); }
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    void Undo();
    void Redo();
    bool Modified() const { return undo_.IsModified(); }
    void SetModified(bool modified);

    int WordStart(int position) const; // the word or blank run the position is in
    int WordEnd(int position) const;
    int PreviousWord(int position) const; // Ctrl+Left
    int NextWord(int position) const;     // Ctrl+Right

    // Font and wrapping.
    void SetFont(const QFont& font, qreal tabDistance);
    const QFont& Font() const { return font_; }
    const TCharWidths& Widths() const { return *widths_; }
    qreal LineHeight() const { return widths_->LineHeight(); }
    void SetWrap(bool wrap, qreal width);
    bool Wrapped() const { return display_.Wrapped(); }
    qreal WrapWidth() const { return wrapWidth_; }

    // Display lines: the text lines, or their wrapped pieces.
    int DisplayLineCount() const { return display_.Count(); }
    int DisplayLineOf(int position) const;
    int DisplayLineStart(int displayLine) const; // -1 past the last
    int DisplayLineEnd(int displayLine) const;   // before its break, or where the next begins
    // The last place for the caret on a display line: before the blank that ends a wrapped
    // piece (its end is the next piece's start), the end otherwise.
    int DisplayLineLast(int displayLine) const;
    bool ContinuesWrapped(int displayLine) const; // the next display line goes on with its line
    qreal XOf(int position) const;                // within its display line
    int PositionAt(int displayLine, qreal x) const;
    qreal WidestLine() const { return widest_; } // width for the horizontal scroll range

signals:
    // `removed` characters at `position` were replaced by `added` ones.
    void TextChanged(int position, int removed, int added);
    void SelectionMoved();
    void ModifiedChanged(bool modified);
    void UndoAvailable(bool available);

private:
    void Replace(int position, int length, QStringView text, bool typing);
    void Applied(int position, const QString& removed, QStringView inserted);
    void AfterEdit(bool wasModified, bool couldUndo);
    void Walk(bool back); // an undo or a redo
    const std::vector<int>& Breaks(int textLine) const;
    int CountWrapped(int textLine) const;
    std::vector<int> Rewrapped(int line, const std::vector<int>& old, int column, int removedLength,
                               int insertedLength) const;
    void Rewrap();
    void MeasureWidest();

    TPlainText text_;
    TPlainUndo undo_;
    int anchor_ = 0;
    int position_ = 0;
    QFont font_;
    std::unique_ptr<TCharWidths> widths_;
    TDisplayLines display_;
    qreal wrapWidth_ = 0;
    qreal widest_ = 0;
    mutable std::unordered_map<int, std::vector<int>> breaks_; // wrapped lines seen lately
    // x at every kXStep-th character of the last long display line measured, filled as far as
    // it was needed: a place far into a line of millions of characters costs a search and a
    // short sum, and a key typed into it measures again only from where it was typed.
    static constexpr int kLongLine = 4096;
    static constexpr int kXStep = 1024;
    struct LineXs {
        int start = -1; // position of the line's first character
        int length = 0;
        std::vector<qreal> xs{0.0};
    };
    mutable LineXs lineXs_;
    const LineXs& MeasuredUpTo(int start, int length, qreal x, int column) const;
};
