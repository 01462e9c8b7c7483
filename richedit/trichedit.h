#pragma once

#include "codepage/tconversion.h"
#include "richedit/format_range.h"
#include "richedit/qt_colors.h"
#include "richedit/stream_text.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

class QIODevice;
class QTextBlockFormat;
class TPlainEditor;
class TPlainText;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TNumberingStyle { nsNone, nsBullet };

struct TSearchTypes {
    bool MatchCase = false;
    bool WholeWord = false;
};

// The rich text control of the document window: one document in the display code page
// (held as Unicode), read and written as a byte stream through a converter. Character
// positions count a paragraph break as one character. Lengths of indents and tab stops
// are in points.
//
// A plain text is kept by a plain-text editor of our own, which holds any size without a
// rich document's cost per paragraph and lays out only the lines on screen. It moves into a
// rich document on the first command that formats a part of it; an RTF file is read into one.
class TRichEdit : public QTextEdit, public TStreamText {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 32;

    explicit TRichEdit(QWidget* parent = nullptr);
    ~TRichEdit() override;

    // Whether the text is kept as plain text (no formatting but the control's font).
    bool IsPlain() const { return plain_ != nullptr; }
    // Moves a plain text into a rich document (the undo steps so far are let go).
    void UseRichDocument();
    // The plain text's editor while the text is plain, else nullptr: for the accessibility
    // interface, which reads and edits the text where it is.
    TPlainEditor* PlainEditor() const { return plain_.get(); }

    // Stream load and save; both throw EStreamError on failure.
    bool PlainText = true;
    TConversionFactory StreamConverter;
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream);

    // The same with the form and converter given for this one load or save.
    void LoadText(QIODevice& stream, bool plainText, TConversion& conversion) override;
    void SaveText(QIODevice& stream, bool plainText, TConversion& conversion) const override;
    bool IsModified() const override { return Modified(); }
    void MarkModified(bool modified) override { SetModified(modified); }
    int Caret() const override { return SelStart(); }
    void PlaceCaret(int position) override { SetSelStart(position); }
    void ClearText() override { Clear(); }

    // Groups every change made while it lives into one undo step.
    class EditBlock {
    public:
        explicit EditBlock(TRichEdit& edit);
        ~EditBlock();
        EditBlock(const EditBlock&) = delete;
        EditBlock& operator=(const EditBlock&) = delete;

    private:
        QTextCursor cursor_;
        QPointer<TPlainEditor> plain_;
    };

    // Text.
    void Clear();
    QString Text() const;             // paragraphs separated by '\n'
    QChar CharAt(int position) const; // '\n' at a line break, '\0' outside the text
    // Replaces the whole text by a plain one ('\n' between lines): no undo steps, unmodified.
    void SetText(const QString& text);
    QString Line(int line) const;
    int GetTextLen() const;
    qint64 MaxLength() const { return maxLength_; }
    void SetMaxLength(qint64 length) { maxLength_ = length; }

    // Selection.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString& text); // replaces the selection
    void SelectAll();
    void ClearSelection(); // deletes the selected text

    // Lines: display lines when words are wrapped, paragraphs otherwise.
    int LineFromChar(int index = -1) const; // -1: the caret's line
    int LineIndex(int line = -1) const;     // start of a line; -1 past the last line
    int LineLength(int line) const;
    int LineCount() const;
    QPoint PosFromChar(int index) const;
    QRect CaretRect() const; // in the viewport
    void ScrollToCaret();

    // The first match at or after `start` that ends within `length` characters (-1: to the
    // end of the text), or -1.
    int FindText(const QString& text, int start, int length, TSearchTypes options) const;
    // Replaces every match as one undo step and puts the caret after the last; the count.
    int ReplaceAll(const QString& what, const QString& with, bool matchCase);

    bool Modified() const;
    void SetModified(bool modified);

    bool CanUndo() const;
    void Undo();
    bool CanPaste() const;
    void CopyToClipboard();
    void CutToClipboard();
    // With its formatting (a plain text moves into a rich document for a formatted paste),
    // or as bare text, which a rich text gives the formatting around it.
    void PasteFromClipboard(bool withFormatting = true);

    // The control's font and background colour.
    TFontAttributes Font() const { return defAttributes_; }
    void SetFont(const TFontAttributes& font);
    TColor Color() const;
    void SetColor(TColor color);
    void ReapplyDefAttributes();

    // Attributes of the selection (of the character before the caret when nothing is selected).
    TFontAttributes SelAttributes() const;
    void SetSelAttributes(const TFontAttributes& font);
    void SetSelColor(TColor color);
    void SetSelStyle(int style); // only the style
    void SetSelSize(int points); // only the size

    // Paragraph attributes of the selected paragraphs.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);
    TNumberingStyle Numbering() const;
    void SetNumbering(TNumberingStyle numbering);
    double FirstIndent() const;
    double LeftIndent() const;
    double RightIndent() const;
    void SetFirstIndent(double points);
    void SetLeftIndent(double points);
    void SetRightIndent(double points);
    int TabCount() const;
    double Tab(int index) const;
    void SetTabs(const QList<double>& points); // at most kMaxTabs are kept

    bool WordWrap() const;
    void SetWordWrap(bool wrap);

    // Display.
    QRect FormattingRect() const;
    void SetFormattingRect(const QRect& rect);
    void SetRedraw(bool on);
    void ScrollLines(int lines);

    // Printing: draws the text from range->first into the page's body and returns the first
    // position not drawn, or -1; without a request, lets go of what was laid out for printing.
    int FormatRange(const TFormatRange* range);
    // A plain text copied into a document of its own (to print it); nothing for a rich text,
    // which is its document().
    std::unique_ptr<QTextDocument> PlainCopy() const;

signals:
    void Changed();
    // The state of the document shown, kept across the loads that put a new document in place.
    void ModifiedChanged(bool modified);
    void UndoAvailable(bool available);
    void CopyAvailable(bool available);
    void SelectionChange();
    // A handler sets *handled to keep the key from the control.
    void KeyDown(QKeyEvent* event, bool* handled);
    void KeyUp(QKeyEvent* event);
    void MouseDown(QMouseEvent* event);
    void WheelDown();
    void WheelUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::unique_ptr<TConversion> MakeConverter() const;
    void ApplyFont();
    void MergeBlockFormat(const QTextBlockFormat& format);
    QTextBlockFormat CurrentBlockFormat() const;
    void SetIndents(double first, double left, double right);
    void NoteSelection();
    void NoteUndo();
    void WatchDocument();
    void ShowRichDocument(std::unique_ptr<QTextDocument> fresh); // in place of what is shown
    void ShowPlainText(TPlainText text);
    // The plain text's side (trichedit_plain.cpp).
    void UsePlainEditor();
    void WatchPlainEditor();
    void PlainTextChanged();
    void PlainSelectionMoved();
    bool PlainKey(QKeyEvent* event);
    void PlainPaste(QClipboard::Mode mode);
    void PlainCopy(QClipboard::Mode mode);
    void UpdatePlainScroll();
    void UpdatePlainWrap();
    void RestartBlink();
    int PlainPositionAt(const QPoint& viewportPoint) const;
    QPoint PlainOrigin() const; // text coordinates of the viewport's top left
    bool SelectionWholeText() const;

    std::unique_ptr<TDocumentFormatter> formatter_;
    std::unique_ptr<TPlainEditor> plain_;
    std::unique_ptr<QTextDocument> printCopy_; // a plain text laid out by FormatRange
    QBasicTimer blink_;
    bool caretShown_ = false;
    bool selecting_ = false; // the mouse drags a selection
    qreal wantedX_ = -1;     // where Up and Down keep the caret
    qint64 maxLength_ = 2147483645;
    TFontAttributes defAttributes_;
    bool formatting_ = false; // a formatting change of ours is no edit of the text
    bool undoAvailable_ = false;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};
