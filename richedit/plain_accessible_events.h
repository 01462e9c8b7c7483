#pragma once

#include <QObject>

class QAccessibleEvent;
class TPlainEditor;
class TRichEdit;

// Tells a screen reader of the plain editor's changes as the text control's: its edits, caret
// moves and selection, only while anyone listens and without copying more than a little of
// the text. Lives as the editor's child, so that it ends with the editor.
class TPlainAccessibleEvents : public QObject {
    Q_OBJECT
public:
    TPlainAccessibleEvents(TRichEdit& edit, TPlainEditor& editor);

signals:
    // Every event as it goes out, for a listener in the program itself.
    void Sent(QAccessibleEvent* event);

private:
    void TextChanged(int position, int removed, int added);
    void SelectionMoved();
    void Send(QAccessibleEvent& event);

    TRichEdit& edit_;
    TPlainEditor& editor_;
    int anchor_ = 0;
    int position_ = 0;
};
