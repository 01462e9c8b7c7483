#pragma once

#include <functional>

class QWidget;

// Runs `then` once from the event loop after `window` first stands on the screen: shown, placed
// by the window manager and exposed. What runs then (a message box centred over the window, for
// one) sees the window where the user sees it. A window that is never exposed (on a hidden
// desktop, say) runs it after a short wait all the same.
void WhenExposed(QWidget* window, std::function<void()> then);
