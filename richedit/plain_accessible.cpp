// The accessible interface of the text control on a plain text, and the factory that gives it.
#include "richedit/plain_accessible.h"

#include "richedit/plain_accessible_events.h"
#include "richedit/plain_editor.h"
#include "richedit/plain_text_units.h"
#include "richedit/trichedit.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <private/qaccessiblecache_p.h>

#include <algorithm>
#include <cmath>

namespace {

// Qt accessibility interface for a TRichEdit that shows plain text. It answers text, caret,
// selection, geometry and edit queries through the control's TPlainEditor, fetched anew on each
// call; with no editor, queries give empty or zero results.
class TPlainAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit TPlainAccessible(TRichEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Hands Qt this object as its text and editable-text interfaces; other interface types go to
    // the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.multiLine = true;
        // Read-only and editable are exclusive, following the control's read-only flag.
        if (Edit() && Edit()->isReadOnly()) state.readOnly = true;
        else state.editable = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        // Only the value is the text; name, description and the rest come from the widget.
        if (type != QAccessible::Value) return QAccessibleWidget::text(type);
        const TPlainEditor* editor = Editor();
        return editor ? editor->Text().Text() : QString();
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type != QAccessible::Value) return QAccessibleWidget::setText(type, text);
        // Replacing [0, Length) goes through replaceText, so a read-only control refuses it and
        // the change is one undo step.
        if (const TPlainEditor* editor = Editor()) replaceText(0, editor->Length(), text);
    }

    // ---- Text ----

    int characterCount() const override {
        const TPlainEditor* editor = Editor();
        return editor ? editor->Length() : 0;
    }

    QString text(int startOffset, int endOffset) const override {
        const TPlainEditor* editor = Editor();
        if (!editor) return {};
        // An end of -1 means the text's end; the offsets are ordered and clamped, so (7, 3) on a
        // 5-character text gives Mid(3, 2).
        if (endOffset == -1) endOffset = editor->Length();
        const int from = std::clamp(std::min(startOffset, endOffset), 0, editor->Length());
        const int to = std::clamp(std::max(startOffset, endOffset), 0, editor->Length());
        return editor->Text().Mid(from, to - from);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        // The three boundary queries differ only in the finder passed to Unit.
        return Unit(plain_text_units::At, offset, boundary, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Unit(plain_text_units::Before, offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Unit(plain_text_units::After, offset, boundary, startOffset, endOffset);
    }

    // The text is all in the control's font and colour: one run of the same attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const TPlainEditor* editor = Editor();
        if (!editor) return {};
        if (offset == -2) offset = editor->Position(); // the caret, as IAccessible2 asks
        if (offset == -1) offset = editor->Length();
        if (offset < 0 || offset > editor->Length()) return {};
        *startOffset = 0;
        *endOffset = editor->Length();
        const QFont& font = editor->Font();
        QString family = font.family();
        // A backslash goes before each of these characters, so the family can neither close its
        // quoted value nor end the name:value; pair early.
        for (const QChar c : QStringView(u"\\:,=;\"")) family.replace(c, QStringLiteral("\\") + c);
        const QColor color = Edit()->palette().color(QPalette::Text);
        QString attributes = QStringLiteral("font-family:\"%1\";").arg(family);
        // Qt gives -1 as the point size of a font sized in pixels; the size is then left out.
        if (font.pointSize() > 0)
            attributes += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
        attributes += QStringLiteral("font-style:%1;font-weight:%2;")
                          .arg(QLatin1String(font.italic() ? "italic" : "normal"),
                               QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"));
        if (font.underline())
            attributes += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
        attributes += QStringLiteral("color:rgb(%1,%2,%3);")
                          .arg(color.red())
                          .arg(color.green())
                          .arg(color.blue());
        return attributes;
    }

    // ---- Caret and selection ----

    int cursorPosition() const override {
        const TPlainEditor* editor = Editor();
        return editor ? editor->Position() : 0;
    }
    // Collapses the selection at the position, with the range check and scrolling of setSelection.
    void setCursorPosition(int position) override { setSelection(0, position, position); }

    int selectionCount() const override {
        const TPlainEditor* editor = Editor();
        // The control has at most one selection.
        return editor && editor->HasSelection() ? 1 : 0;
    }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const TPlainEditor* editor = Editor();
        if (selectionIndex != 0 || !editor || !editor->HasSelection()) return;
        *startOffset = editor->SelStart();
        *endOffset = editor->SelEnd();
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        TPlainEditor* editor = Editor();
        // Collapses to the caret, keeping the caret where it is.
        if (selectionIndex == 0 && editor)
            editor->SetSelection(editor->Position(), editor->Position());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        TPlainEditor* editor = Editor();
        if (selectionIndex != 0 || !editor) return;
        // Out-of-range offsets are refused, not clamped as in text().
        if (std::min(startOffset, endOffset) < 0 ||
            std::max(startOffset, endOffset) > editor->Length())
            return;
        editor->SetSelection(startOffset, endOffset);
        // Brings the new caret into view.
        Edit()->ScrollToCaret();
    }

    // ---- Geometry, in screen coordinates ----

    QRect characterRect(int offset) const override {
        const TPlainEditor* editor = Editor();
        if (!editor || offset < 0 || offset > editor->Length()) return {};
        // PosFromChar is in viewport coordinates; the rectangle is moved to screen coordinates at
        // the end.
        const QPoint at = Edit()->PosFromChar(offset);
        const QChar c = editor->Text().At(offset);
        int width = 1; // the end of the text: where the caret stands
        // A line break has no glyph, so it gets the width of a blank.
        if (c == u'\n') width = qRound(editor->Widths().Of(u' '));
        else if (offset < editor->Length()) {
            const qreal x = editor->XOf(offset);
            // The box runs from the rounded x of the character to the rounded end of its advance
            // measured from that x, and is never narrower than one pixel.
            width = qMax(1, qRound(editor->Widths().Advance(editor->Text().Mid(offset, 1), x)) -
                                qRound(x));
        }
        const QRect rect(at, QSize(width, qRound(editor->LineHeight())));
        return rect.translated(Edit()->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    // The character under a point, or -1 where there is none.
    int offsetAtPoint(const QPoint& point) const override {
        const TPlainEditor* editor = Editor();
        if (!editor) return -1;
        // PosFromChar(0) is where the text's first line begins in the viewport.
        const QPoint at = Edit()->viewport()->mapFromGlobal(point) - Edit()->PosFromChar(0);
        const int line = int(std::floor(at.y() / editor->LineHeight()));
        if (at.x() < 0 || line < 0 || line >= editor->DisplayLineCount()) return -1;
        const int start = editor->DisplayLineStart(line);
        const int end = editor->DisplayLineEnd(line);
        // An empty display line holds no character.
        if (end == start) return -1;
        const qreal right =
            editor->Widths().Advance(editor->Text().Mid(end - 1, 1), editor->XOf(end - 1));
        // Past the right edge of the last character's box there is no character.
        if (at.x() >= right) return -1;
        // PositionAt gives the nearest place between characters; the character is the one
        // whose box holds the point.
        int offset = std::min(editor->PositionAt(line, at.x()), end - 1);
        // A point in the right half of a character makes PositionAt give the next boundary, whose
        // x lies beyond the point, so the offset steps back to the character holding it.
        if (offset > start && editor->XOf(offset) > at.x()) --offset;
        return offset;
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        const TPlainEditor* editor = Editor();
        if (!editor) return;
        startIndex = std::clamp(startIndex, 0, editor->Length());
        endIndex = std::clamp(endIndex, startIndex, editor->Length());
        TRichEdit* edit = Edit();
        QScrollBar* v = edit->verticalScrollBar();
        const int first = editor->DisplayLineOf(startIndex);
        const int last = editor->DisplayLineOf(endIndex);
        if (first < v->value()) v->setValue(first);
        else if (last >= v->value() + v->pageStep())
            v->setValue(std::min(first, last - v->pageStep() + 1));
        // Wrapped text needs no horizontal scrolling.
        if (editor->Wrapped()) return;
        QScrollBar* h = edit->horizontalScrollBar();
        const int x = qRound(editor->XOf(startIndex));
        const int width = edit->viewport()->width();
        // Nothing moves when the start already lies inside the view, less 2 pixels at the right.
        if (x >= h->value() && x < h->value() + width - 2) return;
        // Puts the start a third of the way into the view; the maximum is raised first so that
        // setValue is not clamped.
        const int wanted = std::max(0, x - width / 3);
        if (wanted > h->maximum()) h->setMaximum(wanted);
        h->setValue(wanted);
    }

    // ---- Edits, each one step to undo ----

    void deleteText(int startOffset, int endOffset) override {
        // Deleting is replacing with nothing.
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // The caret and selection stay on the characters they were on.
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        TPlainEditor* editor = Editor();
        if (!editor || Edit()->isReadOnly()) return;
        const int from = std::clamp(std::min(startOffset, endOffset), 0, editor->Length());
        const int to = std::clamp(std::max(startOffset, endOffset), from, editor->Length());
        const QString lines = PlainLines(text);
        // Replacing nothing with nothing is not an edit.
        if (from == to && lines.isEmpty()) return;
        // Positions up to `from` stay put, those inside the replaced range go to `from`, and later
        // ones shift by the change in length: replacing [2, 5) with one character moves 7 to 5.
        const auto moved = [&](int position) {
            if (position <= from) return position;
            if (position < to) return from;
            return position + int(lines.size()) - (to - from);
        };
        // Worked out before the edit, while the editor still holds the old positions.
        const int anchor = moved(editor->Anchor()), position = moved(editor->Position());
        // The range is selected so that Insert writes over it, and the remapped selection is
        // restored afterwards.
        editor->SetSelection(from, to);
        editor->Insert(lines);
        editor->SetSelection(anchor, position);
    }

private:
    // None once the control is going: its base classes' destructors may still ask.
    TRichEdit* Edit() const { return qobject_cast<TRichEdit*>(object()); }
    // None also for a moment while the control moves its text into a rich document.
    TPlainEditor* Editor() const {
        const TRichEdit* edit = Edit();
        return edit ? edit->PlainEditor() : nullptr;
    }

    using Finder = plain_text_units::TUnit (*)(const TPlainEditor&, int,
                                               QAccessible::TextBoundaryType);
    QString Unit(Finder find, int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                 int* endOffset) const {
        *startOffset = *endOffset = -1;
        const TPlainEditor* editor = Editor();
        if (!editor) return {};
        const plain_text_units::TUnit unit = find(*editor, offset, boundary);
        *startOffset = unit.start;
        *endOffset = unit.end;
        return plain_text_units::TextOf(*editor, unit);
    }
};

// Factory for Qt: it returns nothing for other classes and for a TRichEdit holding rich text, so
// those get another interface.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(TRichEdit::staticMetaObject.className())) return nullptr;
    auto* edit = qobject_cast<TRichEdit*>(object);
    // A rich text: Qt's own interface for its text edit, found under the base class's name.
    if (!edit || !edit->IsPlain()) return nullptr;
    return new TPlainAccessible(edit);
}

// Follows QAccessible::setActive, which the platform's bridge calls as a screen reader comes
// and goes, and which alone turns accessibility on where the platform has no bridge.
class ActivationWatch final : public QAccessible::ActivationObserver {
public:
    bool Active() const { return active_; }
    void accessibilityActiveChanged(bool active) override { active_ = active; }

private:
    bool active_ = false;
};

// One observer shared by all controls, registered with Qt by its address.
ActivationWatch& Activation() {
    static ActivationWatch watch;
    return watch;
}

} // namespace

namespace plain_accessible {

// Either Qt's own flag or an activation seen by the observer counts as listening.
bool Listening() { return QAccessible::isActive() || Activation().Active(); }

void FormChanged(TRichEdit& edit) {
    // Both lists are Qt's and keep each entry once; Qt empties them when the application ends.
    QAccessible::installFactory(MakeInterface);
    QAccessible::installActivationObserver(&Activation());
    const QAccessible::Id id = QAccessibleCache::instance()->idForObject(&edit);
    // Id 0 means no interface has been made for the control yet, so none can be stale.
    if (id == 0) return; // nobody asked yet
    // Nothing is done while the cached interface's kind matches the control's form.
    const bool ours = dynamic_cast<TPlainAccessible*>(QAccessible::accessibleInterface(id));
    if (ours == edit.IsPlain()) return;
    // Dropping the stale interface makes the next query go through the factories, which give the
    // kind matching the form.
    QAccessible::deleteAccessibleInterface(id);
    // A screen reader that follows the control learns of its new interface.
    if (Listening() && edit.hasFocus()) {
        QAccessibleEvent focus(&edit, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void Watch(TRichEdit& edit, TPlainEditor& editor) {
    // The factory and observer are installed, and any cached interface is made to match the form,
    // before the events object is created.
    FormChanged(edit);
    new TPlainAccessibleEvents(edit, editor); // the editor's child
}

} // namespace plain_accessible
