/*
 * Implements a text control on QTextEdit with two modes. While plain_ holds a plain editor, text,
 * selection, lines, undo and the modified flag come from it, and the QTextDocument still supplies
 * the default font, text option and margin. Once plain_ is reset, the QTextDocument itself holds
 * the text. Nearly every public method branches on plain_ this way. The control starts plain;
 * character or paragraph formatting, a rich paste and an RTF load move it to a rich document,
 * while Clear, SetText and plain loads go back. NoteUndo and NoteSelection keep the last state
 * they reported, so listeners hear each change once.
 */
#include "richedit/trichedit.h"

#include "core/stream_error.h"
#include "richedit/format_properties.h"
#include "richedit/line_map.h"
#include "richedit/plain_accessible.h"
#include "richedit/plain_editor.h"
#include "richedit/plain_text.h"
#include "richedit/text_stream.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// A size of zero or less falls back to 10 points. Each style bit sets the matching QFont flag.
QFont ToQFont(const TFontAttributes& wanted) {
    QFont font(wanted.Name);
    font.setPointSize(wanted.Size > 0 ? wanted.Size : 10);
    font.setBold(wanted.Style & fsBold);
    font.setItalic(wanted.Style & fsItalic);
    font.setUnderline(wanted.Style & fsUnderline);
    font.setStrikeOut(wanted.Style & fsStrikeOut);
    return font;
}

// The inverse of ToQFont's style mapping. Any weight from Bold upward counts as bold.
int StyleOf(const QTextCharFormat& format) {
    return (format.fontWeight() >= QFont::Bold ? fsBold : 0) |
           (format.fontItalic() ? fsItalic : 0) | (format.fontUnderline() ? fsUnderline : 0) |
           (format.fontStrikeOut() ? fsStrikeOut : 0);
}

} // namespace

// The signals are connected before UsePlainEditor, so the control is fully wired when it enters
// plain mode.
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
    UsePlainEditor();
}

TRichEdit::~TRichEdit() = default;

// Must run again for every new document: setDocument replaces the document, and these connections
// belong to the old one.
void TRichEdit::WatchDocument() {
    QTextDocument* doc = document();
    plain_accessible::FormChanged(*this);
    // Suppressed while formatting_ is set, so paragraph formatting through MergeBlockFormat or
    // SetNumbering does not emit Changed.
    connect(doc, &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!formatting_) emit Changed();
    });
    connect(doc, &QTextDocument::modificationChanged, this, &TRichEdit::ModifiedChanged);
    connect(doc, &QTextDocument::contentsChanged, this, &TRichEdit::NoteUndo);
    connect(doc, &QTextDocument::undoCommandAdded, this, &TRichEdit::NoteUndo);
}

// Groups an edit in both modes: an edit block on the rich document and, in plain mode, a group in
// the plain editor. The destructor ends both.
TRichEdit::EditBlock::EditBlock(TRichEdit& edit) : cursor_(edit.document()) {
    cursor_.beginEditBlock();
    if (edit.plain_) {
        plain_ = edit.plain_.get();
        plain_->BeginGroup();
    }
}
TRichEdit::EditBlock::~EditBlock() {
    cursor_.endEditBlock();
    if (plain_) plain_->EndGroup();
}

// Emits only when availability flips. For example, two edits in a row give one
// UndoAvailable(true).
void TRichEdit::NoteUndo() {
    const bool available = CanUndo();
    if (available == undoAvailable_) return;
    undoAvailable_ = available;
    emit UndoAvailable(available);
}

// Compares the anchor and position with the last ones reported, so a move that fires both
// cursorPositionChanged and selectionChanged emits SelectionChange once.
void TRichEdit::NoteSelection() {
    const QTextCursor c = textCursor();
    const int anchor = plain_ ? plain_->Anchor() : c.anchor();
    const int position = plain_ ? plain_->Position() : c.position();
    if (anchor == lastAnchor_ && position == lastPosition_) return;
    lastAnchor_ = anchor;
    lastPosition_ = position;
    emit SelectionChange();
}

// ---- Stream load and save ----

std::unique_ptr<TConversion> TRichEdit::MakeConverter() const {
    // Uses the StreamConverter factory when one is set, otherwise a default TConversion.
    return StreamConverter ? StreamConverter() : std::make_unique<TConversion>();
}

// The new text is built in a document of its own and then shown: a document that the view
// watches would be laid out again for every growth of its width while it fills.
void TRichEdit::LoadFromStream(QIODevice& stream) {
    const auto converter = MakeConverter();
    LoadText(stream, PlainText, *converter);
}

void TRichEdit::LoadText(QIODevice& stream, bool plainText, TConversion& conversion) {
    if (plainText) {
        if (plain_) plain_->ReleaseText();
        ShowPlainText(plain_text_stream::Load(stream, conversion));
        return;
    }
    // Copies the shown document's default font, text option and margin, so the fresh document lays
    // out like the current one.
    auto fresh = std::make_unique<QTextDocument>();
    fresh->setDefaultFont(document()->defaultFont());
    fresh->setDefaultTextOption(document()->defaultTextOption());
    fresh->setDocumentMargin(document()->documentMargin());
    // If this throws, fresh is destroyed and the shown document stays as it was.
    text_stream::Load(*fresh, stream, plainText, conversion);

    ShowRichDocument(std::move(fresh));
    // setDocument announces none of this, so the content, modified flag, undo state and selection
    // are reported explicitly after the switch.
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
    // There are three cases: plain text as plain, plain text as RTF through a temporary rich copy,
    // and the rich document as it is.
    if (plain_ && plainText) plain_text_stream::Save(plain_->Text(), stream, conversion);
    else if (plain_) {
        // A plain text saved as RTF goes through a rich document of its own.
        text_stream::Save(*PlainCopy(), stream, false, conversion);
    } else text_stream::Save(*document(), stream, plainText, conversion);
}

// The view deletes the document it made itself; an earlier load's is ours to delete.
void TRichEdit::ShowRichDocument(std::unique_ptr<QTextDocument> fresh) {
    // QPointer becomes null if setDocument deletes the old document itself, so it is never deleted
    // twice.
    QPointer<QTextDocument> previous = document();
    // The new document is owned by the control.
    fresh->setParent(this);
    // The plain editor, the print copy and the formatter all refer to the text being replaced, so
    // they are dropped before the switch.
    plain_.reset();
    printCopy_.reset();
    formatter_.reset();
    blink_.stop();
    setDocument(fresh.release());
    if (previous && previous->parent() == this) delete previous;
    WatchDocument();
    ApplyFont();
}

// ---- Text ----

// Clearing resets the document's flags without telling: say it, as after a load.
void TRichEdit::Clear() {
    // A rich document is cleared and the control returns to plain mode.
    if (!plain_) {
        document()->clear();
        UsePlainEditor();
    } else plain_->SetText({});
    emit ModifiedChanged(Modified());
    NoteUndo();
}

// Always shows the text in plain mode, even when the control was rich.
void TRichEdit::SetText(const QString& text) {
    TPlainText::Builder builder;
    builder.Append(text);
    ShowPlainText(builder.Finish());
}

// A new plain text in place of what is shown, from its start, unmodified and with nothing to undo.
void TRichEdit::ShowPlainText(TPlainText text) {
    if (!plain_) UsePlainEditor();
    plain_->SetText(std::move(text));
    // The view is scrolled to the top.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    emit ModifiedChanged(Modified());
    NoteUndo();
    emit CopyAvailable(false);
}

// Paragraph and line separators are reported as '\n'. A position out of range gives a null QChar
// in rich mode.
QChar TRichEdit::CharAt(int position) const {
    if (plain_) return plain_->Text().At(position);
    if (position < 0 || position >= GetTextLen()) return QChar();
    const QChar c = document()->characterAt(position);
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QChar(u'\n') : c;
}

QString TRichEdit::Text() const {
    if (plain_) return plain_->Text().Text();
    QString text = document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

QString TRichEdit::Line(int line) const {
    if (plain_) {
        const int start = plain_->DisplayLineStart(line);
        return start < 0 ? QString()
                         : plain_->Text().Mid(start, plain_->DisplayLineEnd(line) - start);
    }
    return LineMap(*document(), WordWrap()).Text(line);
}

// The rich document always holds one final paragraph separator, so "ab" has characterCount 3 and
// length 2.
int TRichEdit::GetTextLen() const {
    if (plain_) return plain_->Length();
    return document()->characterCount() - 1;
}

// ---- Selection ----

int TRichEdit::SelStart() const {
    if (plain_) return plain_->SelStart();
    return textCursor().selectionStart();
}

void TRichEdit::SetSelStart(int start) {
    if (plain_) {
        plain_->SetSelection(start, start);
        return ScrollToCaret();
    }
    QTextCursor c = textCursor();
    // Rich mode clamps the position to 0..GetTextLen().
    c.setPosition(qBound(0, start, GetTextLen()));
    setTextCursor(c);
}

int TRichEdit::SelLength() const {
    if (plain_) return plain_->SelEnd() - plain_->SelStart();
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// The anchor stays at the selection start and the caret moves by length. For example, start 5 with
// length -2 selects 3..5 with the caret at 3.
void TRichEdit::SetSelLength(int length) {
    if (plain_) {
        plain_->SetSelection(plain_->SelStart(), plain_->SelStart() + length);
        return ScrollToCaret();
    }
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(0, start + length, GetTextLen()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TRichEdit::SelText() const {
    if (plain_) return plain_->SelectedText();
    QString text = textCursor().selectedText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

void TRichEdit::SetSelText(const QString& text) {
    if (plain_) {
        QString lines = text;
        // CR LF is replaced before a lone CR; the other order would turn CR LF into two breaks. So
        // "a\r\nb\rc" becomes "a\nb\nc".
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        return plain_->Insert(lines);
    }
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

void TRichEdit::SelectAll() {
    if (plain_) return plain_->SetSelection(0, plain_->Length());
    selectAll();
}

void TRichEdit::ClearSelection() {
    // Inserting nothing replaces the selection.
    if (plain_) return plain_->Insert({});
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

// ---- Lines ----

// -1: the caret's line, or the line where the selection begins.
int TRichEdit::LineFromChar(int index) const {
    if (plain_) return plain_->DisplayLineOf(index < 0 ? plain_->SelStart() : index);
    const QTextCursor c = textCursor();
    // With a selection, the line is taken at the selection start rather than at the caret.
    const int at = c.hasSelection() ? c.selectionStart() : c.position();
    return LineMap(*document(), WordWrap()).LineOf(index < 0 ? at : index);
}

int TRichEdit::LineIndex(int line) const {
    if (plain_) return plain_->DisplayLineStart(line < 0 ? LineFromChar(-1) : line);
    return LineMap(*document(), WordWrap()).Start(line < 0 ? LineFromChar(-1) : line);
}

int TRichEdit::LineLength(int line) const {
    if (plain_) {
        const int start = plain_->DisplayLineStart(line);
        return start < 0 ? 0 : plain_->DisplayLineEnd(line) - start;
    }
    return LineMap(*document(), WordWrap()).Length(line);
}

int TRichEdit::LineCount() const {
    if (plain_) return plain_->DisplayLineCount();
    return LineMap(*document(), WordWrap()).Count();
}

QPoint TRichEdit::PosFromChar(int index) const {
    if (plain_) {
        index = qBound(0, index, GetTextLen());
        const QPoint origin = PlainOrigin();
        return QPoint(qRound(plain_->XOf(index)) - origin.x(),
                      qRound(plain_->DisplayLineOf(index) * plain_->LineHeight()) - origin.y());
    }
    QTextCursor c(document());
    c.setPosition(qBound(0, index, GetTextLen()));
    return cursorRect(c).topLeft();
}

// ---- Find ----

int TRichEdit::FindText(const QString& text, int start, int length, TSearchTypes options) const {
    // An empty needle or a start outside 0..GetTextLen() finds nothing.
    if (text.isEmpty() || start < 0 || start > GetTextLen()) return -1;
    if (plain_)
        return plain_->Text().Find(text, start, length < 0 ? -1 : start + length, options.MatchCase,
                                   options.WholeWord);
    QTextDocument::FindFlags flags;
    if (options.MatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.WholeWord) flags |= QTextDocument::FindWholeWords;
    // The document search does not stop at start+length, so a match that ends past it is reported
    // as not found.
    const QTextCursor found = document()->find(text, start, flags);
    if (found.isNull()) return -1;
    const int end = length < 0 ? GetTextLen() : start + length;
    return found.selectionEnd() <= end ? found.selectionStart() : -1;
}

// ---- Modified flag, undo, clipboard ----

bool TRichEdit::Modified() const { return plain_ ? plain_->Modified() : document()->isModified(); }

void TRichEdit::SetModified(bool modified) {
    if (plain_) plain_->SetModified(modified);
    else document()->setModified(modified);
}

bool TRichEdit::CanUndo() const {
    return plain_ ? plain_->CanUndo() : document()->isUndoAvailable();
}

void TRichEdit::Undo() {
    if (plain_) plain_->Undo();
    else undo();
}

bool TRichEdit::CanPaste() const { return canPaste(); }

void TRichEdit::CopyToClipboard() {
    if (plain_) PlainCopy(QClipboard::Clipboard);
    else copy();
}

void TRichEdit::CutToClipboard() {
    if (!plain_) return cut();
    // Without a selection, cutting does nothing.
    if (!plain_->HasSelection()) return;
    PlainCopy(QClipboard::Clipboard);
    plain_->Insert({});
}

void TRichEdit::PasteFromClipboard(bool withFormatting) {
    // When the clipboard offers HTML and rich text is accepted, the control switches to rich mode
    // first so the paste keeps its formatting.
    if (plain_ && withFormatting && acceptRichText()) {
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        if (offered && offered->hasHtml()) UseRichDocument();
    }
    if (plain_) PlainPaste(QClipboard::Clipboard);
    else paste();
}

// An empty needle replaces nothing. Each search resumes at the end of the inserted text, so "a"
// with "aa" over "aa" gives "aaaa" and a count of 2. The caret ends after the last replacement,
// and the whole pass is one undo step.
int TRichEdit::ReplaceAll(const QString& what, const QString& with, bool matchCase) {
    if (what.isEmpty()) return 0;
    if (plain_) return plain_->ReplaceAll(what, with, matchCase);
    QTextDocument* doc = document();
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    int count = 0;
    int after = -1; // where the last replacement ends
    QTextCursor edit(doc);
    edit.beginEditBlock(); // one step to undo
    for (QTextCursor found = doc->find(what, 0, flags); !found.isNull();
         found = doc->find(what, found.position(), flags)) {
        found.insertText(with); // the search goes on after the inserted text
        after = found.position();
        ++count;
    }
    edit.endEditBlock();
    if (after >= 0) SetSelStart(after);
    return count;
}

// ---- Font and colours ----

void TRichEdit::ApplyFont() {
    // The same defaults go to the widget, the document, the plain editor (with the current tab
    // stop distance) and the palette's text colour.
    setFont(ToQFont(defAttributes_));
    document()->setDefaultFont(ToQFont(defAttributes_));
    if (plain_) {
        plain_->SetFont(ToQFont(defAttributes_), tabStopDistance());
        UpdatePlainWrap();
        viewport()->update();
    }
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorFromTColor(defAttributes_.Color));
    setPalette(p);
}

void TRichEdit::SetFont(const TFontAttributes& font) {
    defAttributes_ = font;
    ApplyFont();
}

void TRichEdit::ReapplyDefAttributes() { ApplyFont(); }

// Reports the background, which is the palette's Base role.
TColor TRichEdit::Color() const { return TColorFromColor(palette().color(QPalette::Base)); }

void TRichEdit::SetColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorFromTColor(color));
    setPalette(p);
}

TFontAttributes TRichEdit::SelAttributes() const {
    // Plain text has one format, the defaults.
    if (plain_) return defAttributes_;
    // The format of the first selected character; with nothing selected, that of the
    // character before the caret, or after it at the start of a paragraph.
    QTextCursor c = textCursor();
    // charFormat describes the character before the cursor, so moving to start+1 reads the first
    // selected character.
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
    // The style is taken from the format only if it sets one of these four properties; otherwise
    // the default style is kept.
    if (format.hasProperty(QTextFormat::FontWeight) ||
        format.hasProperty(QTextFormat::FontItalic) ||
        format.hasProperty(QTextFormat::TextUnderlineStyle) ||
        format.hasProperty(QTextFormat::FontStrikeOut))
        attributes.Style = StyleOf(format);
    return attributes;
}

bool TRichEdit::SelectionWholeText() const {
    // Only in plain mode, and only when the selection covers the whole text.
    return plain_ && plain_->SelStart() == 0 && plain_->SelEnd() >= plain_->Length();
}

void TRichEdit::SetSelAttributes(const TFontAttributes& font) {
    // In plain mode, a change that equals the defaults or covers the whole text just changes the
    // default font, so the text stays plain.
    if (plain_ && (font == defAttributes_ || SelectionWholeText())) return SetFont(font);
    if (plain_) UseRichDocument();
    QTextCharFormat format;
    format.setFontFamilies({font.Name});
    format.setFontPointSize(font.Size);
    format.setForeground(ColorFromTColor(font.Color));
    format.setFontWeight(font.Style & fsBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Style & fsItalic);
    format.setFontUnderline(font.Style & fsUnderline);
    format.setFontStrikeOut(font.Style & fsStrikeOut);
    // kCharset goes with the format so that the RTF writer can give the font its charset.
    format.setProperty(kCharset, font.Charset);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelStyle(int style) {
    // Built from the defaults and routed through SetSelAttributes, so a whole-text selection stays
    // plain.
    if (plain_) {
        TFontAttributes font = defAttributes_;
        font.Style = style;
        return SetSelAttributes(font);
    }
    QTextCharFormat format;
    format.setFontWeight(style & fsBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style & fsItalic);
    format.setFontUnderline(style & fsUnderline);
    format.setFontStrikeOut(style & fsStrikeOut);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelSize(int points) {
    // Sizes of zero or less are ignored.
    if (points <= 0) return;
    if (plain_) {
        TFontAttributes font = defAttributes_;
        font.Size = points;
        return SetSelAttributes(font);
    }
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeCurrentCharFormat(format);
}

void TRichEdit::SetSelColor(TColor color) {
    if (plain_) {
        TFontAttributes font = defAttributes_;
        font.Color = color;
        return SetSelAttributes(font);
    }
    QTextCharFormat format;
    format.setForeground(ColorFromTColor(color));
    mergeCurrentCharFormat(format);
}

// ---- Paragraph ----

QTextBlockFormat TRichEdit::CurrentBlockFormat() const {
    // Plain mode reports an empty format, read as left alignment, no indents and no tabs.
    return plain_ ? QTextBlockFormat() : textCursor().blockFormat();
}

void TRichEdit::MergeBlockFormat(const QTextBlockFormat& format) {
    if (plain_) UseRichDocument();
    // The modified flag is restored afterwards and formatting_ silences Changed, so paragraph
    // formatting marks nothing as changed.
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
    // Justified and any other alignment are reported as left.
    return TAlignment::taLeftJustify;
}

void TRichEdit::SetAlignment(TAlignment alignment) {
    // Plain text is already left-aligned, so nothing needs to change.
    if (plain_ && alignment == TAlignment::taLeftJustify) return;
    QTextBlockFormat f;
    switch (alignment) {
    // AlignAbsolute keeps left and right from being mirrored in right-to-left text.
    case TAlignment::taLeftJustify: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case TAlignment::taRightJustify: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case TAlignment::taCenter: f.setAlignment(Qt::AlignHCenter); break;
    }
    MergeBlockFormat(f);
}

TNumberingStyle TRichEdit::Numbering() const {
    if (plain_) return TNumberingStyle::nsNone;
    return textCursor().currentList() ? TNumberingStyle::nsBullet : TNumberingStyle::nsNone;
}

void TRichEdit::SetNumbering(TNumberingStyle numbering) {
    if (plain_ && numbering == TNumberingStyle::nsNone) return;
    if (plain_) UseRichDocument();
    const bool modified = Modified();
    formatting_ = true;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    if (numbering == TNumberingStyle::nsBullet) {
        // A new disc list is made when the caret is not in a list or when the first and last
        // blocks belong to different lists. Otherwise bullets are already on.
        if (!c.currentList() || first.textList() != last.textList()) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            c.createList(list);
        }
    } else {
        // Walks from the first block to the last inclusive, taking each listed block out of its
        // list and setting its indent to 0.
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
    // A plain text has no indents to clear.
    if (plain_ && first == 0 && left == 0 && right == 0) return;
    QTextBlockFormat f;
    ::SetIndents(f, {first, left, right});
    MergeBlockFormat(f);
}

// Each setter rereads the other two indents so they are kept.
void TRichEdit::SetFirstIndent(double points) { SetIndents(points, LeftIndent(), RightIndent()); }
void TRichEdit::SetLeftIndent(double points) { SetIndents(FirstIndent(), points, RightIndent()); }
void TRichEdit::SetRightIndent(double points) { SetIndents(FirstIndent(), LeftIndent(), points); }

int TRichEdit::TabCount() const { return int(CurrentBlockFormat().tabPositions().size()); }

double TRichEdit::Tab(int index) const {
    const QList<QTextOption::Tab> tabs = CurrentBlockFormat().tabPositions();
    // An index out of range gives 0. Positions are stored in pixels and returned in points.
    return index >= 0 && index < tabs.size() ? PixelsToPoints(tabs[index].position) : 0.0;
}

void TRichEdit::SetTabs(const QList<double>& points) {
    if (plain_ && points.isEmpty()) return;
    QList<QTextOption::Tab> tabs;
    // At most kMaxTabs stops are kept.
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
    if (plain_) UpdatePlainWrap();
}

QRect TRichEdit::FormattingRect() const { return viewport()->geometry(); }

void TRichEdit::SetFormattingRect(const QRect& rect) {
    const QRect all = contentsRect();
    // Margins are the distances from rect to contentsRect, never negative. A rect 10 pixels inside
    // on every side gives margins of 10.
    setViewportMargins(qMax(0, rect.left() - all.left()), qMax(0, rect.top() - all.top()),
                       qMax(0, all.right() - rect.right()), qMax(0, all.bottom() - rect.bottom()));
}

void TRichEdit::SetRedraw(bool on) {
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

QRect TRichEdit::CaretRect() const {
    if (!plain_) return cursorRect();
    const QPoint at = PosFromChar(plain_->Position());
    return QRect(at, QSize(1, qRound(plain_->LineHeight())));
}

void TRichEdit::ScrollToCaret() {
    // Rich mode leaves this to QTextEdit.
    if (!plain_) return ensureCursorVisible();
    UpdatePlainScroll();
    const int line = plain_->DisplayLineOf(plain_->Position());
    QScrollBar* v = verticalScrollBar();
    if (line < v->value()) v->setValue(line);
    else if (line >= v->value() + v->pageStep()) v->setValue(line - v->pageStep() + 1);
    if (!plain_->Wrapped()) {
        QScrollBar* h = horizontalScrollBar();
        const int x = qRound(plain_->XOf(plain_->Position()));
        const int width = viewport()->width() - 2 * int(document()->documentMargin());
        // Past the left edge, the caret is placed a third of the width in. Past the right edge, it
        // is placed two thirds in, growing the range if x lies beyond it.
        if (x < h->value()) h->setValue(qMax(0, x - width / 3));
        else if (x > h->value() + width - 2) {
            if (x > h->maximum()) h->setMaximum(x);
            h->setValue(x - width * 2 / 3);
        }
    }
}

void TRichEdit::ScrollLines(int lines) {
    QScrollBar* bar = verticalScrollBar();
    const auto action =
        lines > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    // One single step per line. The sign chooses the direction, and 0 does nothing.
    for (int i = 0; i < std::abs(lines); ++i) bar->triggerAction(action);
}

// ---- Printing ----

int TRichEdit::FormatRange(const TFormatRange* range) {
    // A null range ends printing and releases the formatter and the print copy.
    if (!range) {
        formatter_.reset();
        printCopy_.reset();
        return 0;
    }
    // In plain mode one copy is made per print job and reused across pages. The formatter is
    // rebuilt only when the printed document changes.
    if (plain_ && !printCopy_) printCopy_ = PlainCopy();
    const QTextDocument& printed = plain_ ? *printCopy_ : *document();
    if (!formatter_ || &formatter_->Document() != &printed)
        formatter_ = std::make_unique<TDocumentFormatter>(printed);
    return formatter_->FormatRange(*range);
}

std::unique_ptr<QTextDocument> TRichEdit::PlainCopy() const {
    // Returns nullptr in rich mode.
    if (!plain_) return nullptr;
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(document()->defaultFont());
    copy->setDefaultTextOption(document()->defaultTextOption());
    copy->setDocumentMargin(document()->documentMargin());
    // The copy keeps no undo steps, and the text goes in as one edit.
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    cursor.insertText(plain_->Text().Text());
    cursor.endEditBlock();
    return copy;
}
