#pragma once

class TPlainEditor;
class TRichEdit;

// What a screen reader sees of the text control while its text is plain: an interface of
// our own that reads the plain editor (the control's rich document is empty then), and the
// events of its edits, caret moves and selection. A rich text is left to Qt's own interface
// for a text edit.
namespace plain_accessible {

// Tells of the editor's changes as the control's (TPlainAccessibleEvents, the editor's child),
// for as long as the editor lives; also makes sure the control answers with the interface for
// a plain text.
void Watch(TRichEdit& edit, TPlainEditor& editor);
// The control now holds its text the other way (plain or rich): an interface made for the
// old way is let go, so that the next question gets the right one.
void FormChanged(TRichEdit& edit);
// Whether anyone listens for accessibility events: the platform's screen reader bridge, or
// whoever turned accessibility on by QAccessible::setActive (an in-process listener, a test).
bool Listening();

} // namespace plain_accessible
