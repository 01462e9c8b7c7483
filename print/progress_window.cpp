/*
 * Builds the fixed-size progress window and shows it through TProgressDisplay. The window is
 * created on the first Show and centred on its screen whenever it is hidden. The labels are
 * updated and the window repaints at once rather than waiting for the event loop. Close destroys
 * the window.
 */
#include "print/progress_window.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

TRichPrntProgDlg::TRichPrntProgDlg() {
    setWindowTitle(QStringLiteral("Идет процесс"));
    // A tool window that stays on top, with a title bar but none of the usual title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setObjectName(QStringLiteral("TRichPrntProgDlg"));
    resize(284, 85);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(4, 4, 277, 77);
    const auto label = [this](const char* name, int x, int y, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->move(x, y);
        // Each label ends 8 pixels short of the window's right edge; at width 284 the status label
        // is 284-12-8 = 264 wide.
        l->resize(width() - x - 8, 16);
        return l;
    };
    lblStatus = label("lblStatus", 12, 16, QString());
    lblTitle = label("lblTitle", 12, 36, QString());
    lblPageNumDesc = label("lblPageNumDesc", 12, 56, QStringLiteral("Страница:"));
    lblPageNumber = label("lblPageNumber", 92, 56, QString());
}

TProgressDisplay::TProgressDisplay() = default;
TProgressDisplay::~TProgressDisplay() = default;

void TProgressDisplay::Show(const QString& status, const QString& title, quint32 pageNumber) {
    if (!window_) window_ = std::make_unique<TRichPrntProgDlg>();
    if (window_->isHidden()) {
        if (const QScreen* screen = window_->screen())
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        window_->show();
    }
    // An empty status keeps the previous one; the title and page number are replaced every time.
    if (!status.isEmpty()) window_->lblStatus->setText(status);
    window_->lblTitle->setText(title);
    window_->lblPageNumber->setText(QString::number(pageNumber));
    if (window_->isVisible()) window_->repaint();
}

// Destroys the window; the next Show builds a new one.
void TProgressDisplay::Close() { window_.reset(); }
