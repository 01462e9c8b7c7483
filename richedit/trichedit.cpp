#include "richedit/trichedit.h"

#include "core/stream_error.h"
#include "richedit/format_properties.h"
#include "richedit/line_map.h"
#include "richedit/text_stream.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QFont ToQFont(const TFontAttributes& wanted) {
    QFont font(wanted.Name);
    font.setPointSize(wanted.Size > 0 ? wanted.Size : 10);
    font.setBold(wanted.Style & fsBold);
    font.setItalic(wanted.Style & fsItalic);
    font.setUnderline(wanted.Style & fsUnderline);
    font.setStrikeOut(wanted.Style & fsStrikeOut);
    return font;
}

int StyleOf(const QTextCharFormat& format) {
    return (format.fontWeight() >= QFont::Bold ? fsBold : 0) |
           (format.fontItalic() ? fsItalic : 0) | (format.fontUnderline() ? fsUnderline : 0) |
           (format.fontStrikeOut() ? fsStrikeOut : 0);
}

} // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(
        true); // pasting keeps the clipboard's formatting unless the window says otherwise
    setLineWrapMode(QTextEdit::NoWrap);
    ApplyFont();
    WatchDocument();
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::NoteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEdit::NoteSelection);
    connect(this, &QTextEdit::copyAvailable, this, &TRichEdit::CopyAvailable);
    // The document's own undo signal can say "none" in the middle of merging typed keys into
    // one step; the stack itself is asked after every change instead.
    connect(this, &QTextEdit::undoAvailable, this, &TRichEdit::NoteUndo);
}

void TRichEdit::WatchDocument() {
    QTextDocument* doc = document();
    connect(doc, &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!formatting_) emit Changed();
    });
    connect(doc, &QTextDocument::modificationChanged, this, &TRichEdit::ModifiedChanged);
    connect(doc, &QTextDocument::contentsChanged, this, &TRichEdit::NoteUndo);
    connect(doc, &QTextDocument::undoCommandAdded, this, &TRichEdit::NoteUndo);
}

TRichEdit::EditBlock::EditBlock(TRichEdit& edit) : cursor_(edit.document()) {
    cursor_.beginEditBlock();
}
TRichEdit::EditBlock::~EditBlock() { cursor_.endEditBlock(); }

void TRichEdit::NoteUndo() {
    const bool available = CanUndo();
    if (available == undoAvailable_) return;
    undoAvailable_ = available;
    emit UndoAvailable(available);
}

void TRichEdit::NoteSelection() {
    const QTextCursor c = textCursor();
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_) return;
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    emit SelectionChange();
}

// ---- Stream load and save ----

std::unique_ptr<TConversion> TRichEdit::MakeConverter() const {
    return StreamConverter ? StreamConverter() : std::make_unique<TConversion>();
}

// The new text is built in a document of its own and then shown: a document that the view
// watches would be laid out again for every growth of its width while it fills.
void TRichEdit::LoadFromStream(QIODevice& stream) {
    const auto converter = MakeConverter();
    LoadText(stream, PlainText, *converter);
}

void TRichEdit::LoadText(QIODevice& stream, bool plainText, TConversion& conversion) {
    auto fresh = std::make_unique<QTextDocument>();
    fresh->setDefaultFont(document()->defaultFont());
    fresh->setDefaultTextOption(document()->defaultTextOption());
    fresh->setDocumentMargin(document()->documentMargin());
    text_stream::Load(*fresh, stream, plainText, conversion);

    // The view deletes the document it made itself; an earlier load's is ours to delete.
    QPointer<QTextDocument> previous = document();
    fresh->setParent(this);
    setDocument(fresh.release());
    if (previous && previous->parent() == this) delete previous;
    WatchDocument();
    ApplyFont();
    emit Changed();
    emit ModifiedChanged(Modified());
    NoteUndo();
    emit CopyAvailable(textCursor().hasSelection());
}

void TRichEdit::SaveToStream(QIODevice& stream) {
    const auto converter = MakeConverter();
    SaveText(stream, PlainText, *converter);
}

void TRichEdit::SaveText(QIODevice& stream, bool plainText, TConversion& conversion) const {
    text_stream::Save(*document(), stream, plainText, conversion);
}

// ---- Text ----

// Clearing resets the document's flags without telling: say it, as after a load.
void TRichEdit::Clear() {
    document()->clear();
    emit ModifiedChanged(Modified());
    NoteUndo();
}

QString TRichEdit::Text() const {
    QString text = document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

QString TRichEdit::Line(int line) const { return LineMap(*document(), WordWrap()).Text(line); }

int TRichEdit::GetTextLen() const { return document()->characterCount() - 1; }

// ---- Selection ----

int TRichEdit::SelStart() const { return textCursor().selectionStart(); }

void TRichEdit::SetSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, start, GetTextLen()));
    setTextCursor(c);
}

int TRichEdit::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRichEdit::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(0, start + length, GetTextLen()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TRichEdit::SelText() const {
    QString text = textCursor().selectedText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

void TRichEdit::SetSelText(const QString& text) {
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

void TRichEdit::SelectAll() { selectAll(); }

void TRichEdit::ClearSelection() {
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

// ---- Lines ----

// -1: the caret's line, or the line where the selection begins.
int TRichEdit::LineFromChar(int index) const {
    const QTextCursor c = textCursor();
    const int at = c.hasSelection() ? c.selectionStart() : c.position();
    return LineMap(*document(), WordWrap()).LineOf(index < 0 ? at : index);
}

int TRichEdit::LineIndex(int line) const {
    return LineMap(*document(), WordWrap()).Start(line < 0 ? LineFromChar(-1) : line);
}

int TRichEdit::LineLength(int line) const { return LineMap(*document(), WordWrap()).Length(line); }

int TRichEdit::LineCount() const { return LineMap(*document(), WordWrap()).Count(); }

QPoint TRichEdit::PosFromChar(int index) const {
    QTextCursor c(document());
    c.setPosition(qBound(0, index, GetTextLen()));
    return cursorRect(c).topLeft();
}

// ---- Find ----

int TRichEdit::FindText(const QString& text, int start, int length, TSearchTypes options) const {
    if (text.isEmpty() || start < 0 || start > GetTextLen()) return -1;
    QTextDocument::FindFlags flags;
    if (options.MatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.WholeWord) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = document()->find(text, start, flags);
    if (found.isNull()) return -1;
    const int end = length < 0 ? GetTextLen() : start + length;
    return found.selectionEnd() <= end ? found.selectionStart() : -1;
}

// ---- Modified flag, undo, clipboard ----

bool TRichEdit::Modified() const { return document()->isModified(); }
void TRichEdit::SetModified(bool modified) { document()->setModified(modified); }
bool TRichEdit::CanUndo() const { return document()->isUndoAvailable(); }
void TRichEdit::Undo() { undo(); }
bool TRichEdit::CanPaste() const { return canPaste(); }
void TRichEdit::CopyToClipboard() { copy(); }
void TRichEdit::CutToClipboard() { cut(); }
void TRichEdit::PasteFromClipboard() { paste(); }

// ---- Font and colours ----

void TRichEdit::ApplyFont() {
    setFont(ToQFont(defAttributes_));
    document()->setDefaultFont(ToQFont(defAttributes_));
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorFromTColor(defAttributes_.Color));
    setPalette(p);
}

void TRichEdit::SetFont(const TFontAttributes& font) {
    defAttributes_ = font;
    ApplyFont();
}

void TRichEdit::ReapplyDefAttributes() { ApplyFont(); }

TColor TRichEdit::Color() const { return TColorFromColor(palette().color(QPalette::Base)); }

void TRichEdit::SetColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorFromTColor(color));
    setPalette(p);
}

TFontAttributes TRichEdit::SelAttributes() const {
    // The format of the first selected character; with nothing selected, that of the
    // character before the caret, or after it at the start of a paragraph.
    QTextCursor c = textCursor();
    if (c.hasSelection() || (c.atBlockStart() && !c.atBlockEnd()))
        c.setPosition(c.selectionStart() + 1);
    const QTextCharFormat format = c.charFormat();
    TFontAttributes attributes = defAttributes_;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) attributes.Name = families.first();
    if (format.fontPointSize() > 0) attributes.Size = qRound(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.Color = TColorFromColor(format.foreground().color());
    if (format.hasProperty(kCharset)) attributes.Charset = format.intProperty(kCharset);
    if (format.hasProperty(QTextFormat::FontWeight) ||
        format.hasProperty(QTextFormat::FontItalic) ||
        format.hasProperty(QTextFormat::TextUnderlineStyle) ||
        format.hasProperty(QTextFormat::FontStrikeOut))
        attributes.Style = StyleOf(format);
    return attributes;
}

void TRichEdit::SetSelAttributes(const TFontAttributes& font) {
    QTextCharFormat format;
    format.setFontFamilies({font.Name});
    format.setFontPointSize(font.Size);
    format.setForeground(ColorFromTColor(font.Color));
    format.setFontWeight(font.Style & fsBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Style & fsItalic);
    format.setFontUnderline(font.Style & fsUnderline);
    format.setFontStrikeOut(font.Style & fsStrikeOut);
    format.setProperty(kCharset, font.Charset);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelStyle(int style) {
    QTextCharFormat format;
    format.setFontWeight(style & fsBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style & fsItalic);
    format.setFontUnderline(style & fsUnderline);
    format.setFontStrikeOut(style & fsStrikeOut);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelSize(int points) {
    if (points <= 0) return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelColor(TColor color) {
    QTextCharFormat format;
    format.setForeground(ColorFromTColor(color));
    mergeCurrentCharFormat(format);
}

// ---- Paragraph ----

QTextBlockFormat TRichEdit::CurrentBlockFormat() const { return textCursor().blockFormat(); }

void TRichEdit::MergeBlockFormat(const QTextBlockFormat& format) {
    const bool modified = Modified();
    formatting_ = true;
    QTextCursor c = textCursor();
    c.mergeBlockFormat(format);
    formatting_ = false;
    SetModified(modified);
}

TAlignment TRichEdit::Alignment() const {
    const Qt::Alignment a = CurrentBlockFormat().alignment();
    if (a & Qt::AlignHCenter) return TAlignment::taCenter;
    if (a & Qt::AlignRight) return TAlignment::taRightJustify;
    return TAlignment::taLeftJustify;
}

void TRichEdit::SetAlignment(TAlignment alignment) {
    QTextBlockFormat f;
    switch (alignment) {
    case TAlignment::taLeftJustify: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case TAlignment::taRightJustify: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case TAlignment::taCenter: f.setAlignment(Qt::AlignHCenter); break;
    }
    MergeBlockFormat(f);
}

TNumberingStyle TRichEdit::Numbering() const {
    return textCursor().currentList() ? TNumberingStyle::nsBullet : TNumberingStyle::nsNone;
}

void TRichEdit::SetNumbering(TNumberingStyle numbering) {
    const bool modified = Modified();
    formatting_ = true;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    if (numbering == TNumberingStyle::nsBullet) {
        if (!c.currentList() || first.textList() != last.textList()) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            c.createList(list);
        }
    } else {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            if (QTextList* list = b.textList()) {
                list->remove(b);
                QTextCursor bc(b);
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                bc.setBlockFormat(f);
            }
            if (b == last) break;
        }
    }
    c.endEditBlock();
    formatting_ = false;
    SetModified(modified);
}

double TRichEdit::FirstIndent() const { return IndentsOf(CurrentBlockFormat()).first; }
double TRichEdit::LeftIndent() const { return IndentsOf(CurrentBlockFormat()).left; }
double TRichEdit::RightIndent() const { return IndentsOf(CurrentBlockFormat()).right; }

void TRichEdit::SetIndents(double first, double left, double right) {
    QTextBlockFormat f;
    ::SetIndents(f, {first, left, right});
    MergeBlockFormat(f);
}

void TRichEdit::SetFirstIndent(double points) { SetIndents(points, LeftIndent(), RightIndent()); }
void TRichEdit::SetLeftIndent(double points) { SetIndents(FirstIndent(), points, RightIndent()); }
void TRichEdit::SetRightIndent(double points) { SetIndents(FirstIndent(), LeftIndent(), points); }

int TRichEdit::TabCount() const { return int(CurrentBlockFormat().tabPositions().size()); }

double TRichEdit::Tab(int index) const {
    const QList<QTextOption::Tab> tabs = CurrentBlockFormat().tabPositions();
    return index >= 0 && index < tabs.size() ? PixelsToPoints(tabs[index].position) : 0.0;
}

void TRichEdit::SetTabs(const QList<double>& points) {
    QList<QTextOption::Tab> tabs;
    for (double p : points.first(qMin<qsizetype>(points.size(), kMaxTabs)))
        tabs.append(QTextOption::Tab(PointsToPixels(p), QTextOption::LeftTab));
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    MergeBlockFormat(f);
}

// ---- Wrapping and display ----

bool TRichEdit::WordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }

void TRichEdit::SetWordWrap(bool wrap) {
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

QRect TRichEdit::FormattingRect() const { return viewport()->geometry(); }

void TRichEdit::SetFormattingRect(const QRect& rect) {
    const QRect all = contentsRect();
    setViewportMargins(qMax(0, rect.left() - all.left()), qMax(0, rect.top() - all.top()),
                       qMax(0, all.right() - rect.right()), qMax(0, all.bottom() - rect.bottom()));
}

void TRichEdit::SetRedraw(bool on) {
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void TRichEdit::ScrollLines(int lines) {
    QScrollBar* bar = verticalScrollBar();
    const auto action =
        lines > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int i = 0; i < std::abs(lines); ++i) bar->triggerAction(action);
}

// ---- Events ----

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    emit KeyDown(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TRichEdit::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(event);
    QTextEdit::keyReleaseEvent(event);
}

// The control places the caret first; then the handler sees the press.
void TRichEdit::mousePressEvent(QMouseEvent* event) {
    QTextEdit::mousePressEvent(event);
    emit MouseDown(event);
}

void TRichEdit::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy < 0) emit WheelDown();
    else if (dy > 0) emit WheelUp();
    QTextEdit::wheelEvent(event);
}

// ---- Printing ----

int TRichEdit::FormatRange(const TFormatRange* range) {
    if (!range) {
        formatter_.reset();
        return 0;
    }
    if (!formatter_ || &formatter_->Document() != document())
        formatter_ = std::make_unique<TDocumentFormatter>(*document());
    return formatter_->FormatRange(*range);
}
