#pragma once

class QWidget;

// Brings `window` to the front and gives it the focus: restored if minimised, raised,
// activated (a window already closed is left so). Under X11 the request goes to the window manager
// as a pager's (as the user's own choice), which its focus stealing prevention lets through.
void BringToFront(QWidget* window);
