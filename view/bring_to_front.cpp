/*
 * Brings a window forward. Qt restores it if minimised, raises it and activates it. Under X11 a
 * _NET_ACTIVE_WINDOW client message is also sent to the root window, so the window manager makes
 * the change itself.
 */
#include "view/bring_to_front.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef QUORVANE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {
#ifdef QUORVANE_HAVE_X11
// _NET_ACTIVE_WINDOW sent to the root window, source indication 2: a pager asks.
void AskWindowManager(QWidget* window) {
    // qGuiApp is null without a GUI application, and the X11 interface is null on other platforms.
    // Either way no display is found and nothing is sent.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.serial = 0;
    event.xclient.send_event = True;
    event.xclient.display = display;
    event.xclient.window = static_cast<Window>(window->winId());
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager
    // CurrentTime stands in for the timestamp of a user action, since none is at hand here.
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    // Client messages to the root window reach the window manager only with these substructure
    // masks.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Flushing sends the request now rather than whenever the output buffer next empties.
    XFlush(display);
}
#endif
} // namespace

void BringToFront(QWidget* window) {
    // A window that closed meanwhile stays closed.
    if (!window || !window->isVisible()) return;
    // Only the minimised bit is cleared, so a window that was maximised or full screen comes back
    // that way.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
#ifdef QUORVANE_HAVE_X11
    AskWindowManager(window);
#endif
}
