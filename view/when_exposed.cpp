/*
 * Runs a callback once the window is exposed. If it already is, the callback runs on the next
 * event-loop turn. Otherwise an ExposureWatch parented to the window runs it after the first
 * Expose event that finds the window exposed, or after 2 seconds, whichever comes first.
 */
#include "view/when_exposed.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kLongestWaitMs = 2000;

// Watches the window's exposure; runs the work once and goes.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {
        // Without a native window yet, only the timer can run the work.
        if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->windowHandle() == watched &&
            window_->windowHandle()->isExposed())
            // After the exposure is painted, not inside it.
            QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

private:
    void Run() {
        if (done_) return;
        done_ = true;
        if (QWindow* handle = window_->windowHandle()) handle->removeEventFilter(this);
        // The function is moved out before deleteLater. The object lives on until the event loop
        // deletes it, and done_ keeps the other trigger from running the work a second time.
        const std::function<void()> then = std::move(then_);
        deleteLater();
        then();
    }

    QWidget* window_;
    std::function<void()> then_;
    bool done_ = false;
};
} // namespace

void WhenExposed(QWidget* window, std::function<void()> then) {
    const QWindow* handle = window->windowHandle();
    if (handle && handle->isExposed()) {
        QTimer::singleShot(0, window, std::move(then));
        return;
    }
    new ExposureWatch(window, std::move(then)); // owned by the window, deletes itself when done
}
