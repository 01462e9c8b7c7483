/*
 * Shows the pages held in pages_ one at a time in a label inside a scroll area, under a toolbar of
 * fixed-position buttons. ZoomMode, set by PageToCenter, PageToWidth or PageTo100Per, decides the
 * label's size. Percent labels the scale from that size, and DrawPage paints page PageIndex
 * stretched into it, so sizing has to come before both. FirstPageShow reveals the label and starts
 * the first layout; until then ZoomMode is 0 and resizes change nothing. The dialog filters the
 * keys of its child widgets, so page keys work wherever focus is, and printing passes a clamped
 * range from askRange to printRange.
 */
#include "print/rich_preview_form.h"

#include "print/preview_pages.h"
#include "print/rounding.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// The percentage is deviceDpi·imageHeight·100 / (windowDpi·pageHeightPixels), rounded half to
// even. A 7016-pixel page at 600 dpi, shown 480 pixels high on a 96 dpi window, gives 28 800 000 /
// 673 536 ≈ 42.76, so "43 %". A divisor of zero or below gives "0 %" instead of dividing.
QString PreviewScaleText(int deviceDpi, int imageHeight, int windowDpi, int pageHeightPixels) {
    const double divisor = double(windowDpi) * pageHeightPixels;
    if (divisor <= 0) return QStringLiteral("0 %");
    const double percent = double(deviceDpi) * imageHeight * 100 / divisor;
    return QString::number(qint64(RoundHalfEven(percent))) + QStringLiteral(" %");
}

namespace {

// The QPrinter only hosts the dialog; the printer and settings picked in it are dropped, and only
// the range is returned. Cancelling gives nothing, a page range comes back as chosen, and any
// other choice means all pages, 1..count.
std::optional<std::pair<int, int>> AskRangeInPrintDialog(QWidget* parent, int count) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        return std::pair{dialog.fromPage(), dialog.toPage()};
    return std::pair{1, count};
}

} // namespace

// pageAspect_ is height over width; a page with no width leaves it 0, which the zoom methods read
// as "use the ratio 297:210".
TRichPreviewForm::TRichPreviewForm(const TPreviewPageFiles& pages, QSize pagePixels, int deviceDpi,
                                   QWidget* parent)
    : QDialog(parent), pages_(pages), pagePixels_(pagePixels), deviceDpi_(deviceDpi),
      pageAspect_(pagePixels.width() > 0 ? double(pagePixels.height()) / pagePixels.width() : 0) {
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    resize(710, 508);
    // Replacing askRange changes how sbPrintClick gets its range without touching the rest of the
    // window.
    askRange = [this](int count) { return AskRangeInPrintDialog(this, count); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(33);
    layout->addWidget(panel);
    // Makes an auto-raised 24×24 tool button at (x, 5) in the panel; the caller may move or shrink
    // it afterwards.
    const auto button = [panel](const char* name, int x, const QString& hint, const QString& text) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setGeometry(x, 5, 24, 24);
        b->setToolTip(hint);
        b->setText(text);
        return b;
    };
    sbPrint = button("sbPrint", 15, QStringLiteral("Печатать текст"), QStringLiteral("П"));
    sbPrev = button("sbPrev", 65, QStringLiteral("Предыдущая страница"), QStringLiteral("<"));
    ePage = new QLineEdit(panel);
    ePage->setObjectName(QStringLiteral("ePage"));
    ePage->setGeometry(98, 5, 55, 24);
    ePage->setToolTip(QStringLiteral("Номер страницы"));
    // The two arrow buttons share x 153 and are cut to 12×12 halves, one above the other, beside
    // the page box.
    ePageUp = button("ePageUp", 153, QStringLiteral("Номер страницы"), QStringLiteral("▲"));
    ePageUp->setGeometry(153, 5, 12, 12);
    ePageDown = button("ePageDown", 153, QStringLiteral("Номер страницы"), QStringLiteral("▼"));
    ePageDown->setGeometry(153, 17, 12, 12);
    sbNext = button("sbNext", 173, QStringLiteral("Следующая страница"), QStringLiteral(">"));
    auto* bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(208, 5, 47, 24);
    bevel->setToolTip(QStringLiteral("Масштаб просмотра"));
    Label1 = new QLabel(bevel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 4, 41, 16);
    sbHeight = button("sbHeight", 266, QStringLiteral("Вся страница"), QStringLiteral("В"));
    sbWidth = button("sbWidth", 291, QStringLiteral("По ширине окна"), QStringLiteral("Ш"));
    sb100 = button("sb100", 316, QStringLiteral("Масштаб 100 %"), QStringLiteral("1"));
    // Exclusive, so checking one zoom button unchecks the other two; the click handlers check
    // their own button so the state stays right when they are called directly.
    auto* zoom = new QButtonGroup(this);
    zoom->setExclusive(true);
    for (QToolButton* b : {sbHeight, sbWidth, sb100}) {
        b->setCheckable(true);
        zoom->addButton(b);
    }
    auto* close = new QPushButton(QStringLiteral("Закрыть"), panel);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setGeometry(365, 5, 102, 24);
    close->setToolTip(QStringLiteral("Закрыть окно предварительного просмотра"));
    close->setAutoDefault(false);
    BitBtn1 = close;
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Not resizable: the canvas keeps the size SetImageSize gives it, and the scroll bars follow
    // that size.
    ScrollBox1->setWidgetResizable(false);
    auto* canvas = new QWidget;
    Image1 = new QLabel(canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Hidden until FirstPageShow, so no empty page shows before the pages are rendered.
    Image1->hide();
    ScrollBox1->setWidget(canvas);
    layout->addWidget(ScrollBox1, 1);

    connect(sbPrint, &QToolButton::clicked, this, &TRichPreviewForm::sbPrintClick);
    connect(sbPrev, &QToolButton::clicked, this, &TRichPreviewForm::sbPrevClick);
    connect(sbNext, &QToolButton::clicked, this, &TRichPreviewForm::sbNextClick);
    connect(sbHeight, &QToolButton::clicked, this, &TRichPreviewForm::sbHeightClick);
    connect(sbWidth, &QToolButton::clicked, this, &TRichPreviewForm::sbWidthClick);
    connect(sb100, &QToolButton::clicked, this, &TRichPreviewForm::sb100Click);
    // ePageUp and ePageDown jump to the first and the last page, not one step.
    connect(ePageUp, &QToolButton::clicked, this, &TRichPreviewForm::ePageTopClick);
    connect(ePageDown, &QToolButton::clicked, this, &TRichPreviewForm::ePageBottomClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Every child created above now sends its events through eventFilter first, which is how page
    // keys work while, say, the page box has focus.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    sbHeight->setChecked(true);
}

int TRichPreviewForm::LastPageIndex() const { return pages_.LastPageIndex(); }

// Order matters: the index and buttons are set first, PageToCenter sizes the label for the whole
// page, Percent reads that new height, and DrawPage paints into it.
void TRichPreviewForm::FirstPageShow() {
    Image1->show();
    PageIndex = 0;
    ePage->setText(QStringLiteral("1"));
    ButtonsUpdate();
    PageToCenter();
    Percent();
    sbHeight->setChecked(true);
    DrawPage();
}

// If the page cannot be loaded the method returns with the previous picture, page box text and
// redraw count untouched.
void TRichPreviewForm::DrawPage() {
    QPicture page;
    if (!pages_.LoadPage(PageIndex, page)) return;
    // The pixmap takes the label's current size, so the page is scaled to whatever the zoom mode
    // set, on a white background.
    QPixmap pixmap(Image1->size());
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawPageStretched(painter, page, pagePixels_, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    Image1->setPixmap(pixmap);
    ePage->setText(QString::number(PageIndex + 1));
    Image1->repaint();
    // Counts only draws that loaded a page; Redraws() reads it.
    ++redraws_;
}

// When LastPageIndex is below 0, both buttons end up disabled.
void TRichPreviewForm::ButtonsUpdate() {
    sbPrev->setEnabled(PageIndex > 0);
    sbNext->setEnabled(PageIndex < LastPageIndex());
}

// Reads Image1's current height, so it has to run after the zoom method that sized the image.
void TRichPreviewForm::Percent() {
    Label1->setText(
        PreviewScaleText(deviceDpi_, Image1->height(), logicalDpiY(), pagePixels_.height()));
}

// Each side is at least 1 pixel. The canvas covers at least the viewport, and otherwise reaches 7
// pixels past the image, matching the 7-pixel offset. A 670×1005 image at (7, 7) in a 690×470
// viewport gives a 690×1019 canvas.
void TRichPreviewForm::SetImageSize(int width, int height) {
    Image1->resize(qMax(1, width), qMax(1, height));
    QWidget* canvas = ScrollBox1->widget();
    canvas->resize(qMax(ScrollBox1->viewport()->width(), Image1->x() + Image1->width() + 7),
                   qMax(ScrollBox1->viewport()->height(), Image1->y() + Image1->height() + 7));
}

// The image is the viewport's height less 7 pixels above and below, with its width from the page's
// aspect, centred across. A 690×470 viewport and aspect 1.5 give 304×456 at x 193. Resizing the
// canvas can add or remove scroll bars and so change the viewport, hence a second round against
// the new size; the loop stops after the first round when the viewport is unchanged.
void TRichPreviewForm::PageToCenter() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    for (int round = 0; round < 2; ++round) {
        const QSize client = ScrollBox1->viewport()->size();
        const int height = client.height() - 14;
        const int width = int(pageAspect_ > 0 ? RoundHalfEven(height / pageAspect_)
                                              : RoundHalfEven(height * 210.0 / 297.0));
        Image1->move(qMax(0, (client.width() - width) / 2), 7);
        SetImageSize(width, height);
        if (ScrollBox1->viewport()->size() == client) break;
    }
    ZoomMode = 1;
}

// The image is the viewport's width less 20, with its height from the aspect: a 690-pixel viewport
// and aspect 1.5 give 670×1005. A height past the viewport brings a vertical scroll bar that
// narrows the viewport, so a second round fits the width again.
void TRichPreviewForm::PageToWidth() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Image1->move(7, 7);
    for (int round = 0; round < 2; ++round) {
        const int client = ScrollBox1->viewport()->width();
        const int width = client - 20;
        const int height = int(pageAspect_ > 0 ? RoundHalfEven(pageAspect_ * width)
                                               : RoundHalfEven(width * 297.0 / 210.0));
        SetImageSize(width, height);
        if (ScrollBox1->viewport()->width() == client) break;
    }
    ZoomMode = 2;
}

// Scales the page by the window's resolution over the device's: a 4800×7200-pixel page at 600 dpi
// on a 96 dpi window becomes 768×1152. A device resolution of 0 gives scale 0, which SetImageSize
// turns into a 1×1 image. There is no second round, because the size does not depend on the
// viewport.
void TRichPreviewForm::PageTo100Per() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Image1->move(7, 7);
    const double x = deviceDpi_ > 0 ? double(logicalDpiY()) / deviceDpi_ : 0;
    SetImageSize(int(RoundHalfEven(pagePixels_.width() * x)),
                 int(RoundHalfEven(pagePixels_.height() * x)));
    ZoomMode = 3;
}

void TRichPreviewForm::sbHeightClick() {
    sbHeight->setChecked(true);
    // Clicking the mode already shown leaves the image and the scroll position as they are.
    if (ZoomMode == 1) return;
    PageToCenter();
    Percent();
    DrawPage();
}

void TRichPreviewForm::sbWidthClick() {
    sbWidth->setChecked(true);
    if (ZoomMode == 2) return;
    PageToWidth();
    Percent();
    DrawPage();
}

void TRichPreviewForm::sb100Click() {
    sb100->setChecked(true);
    if (ZoomMode == 3) return;
    PageTo100Per();
    Percent();
    DrawPage();
}

void TRichPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // skipResize_ starts true, so the first resize after construction is passed over once.
    if (skipResize_) {
        skipResize_ = false;
        return;
    }
    // Mode 0 means FirstPageShow has not run and there is nothing to lay out. Otherwise the mode
    // is applied again, since the whole-page and width sizes follow the viewport and the canvas
    // must still cover it.
    if (ZoomMode == 0) return;
    if (ZoomMode == 1) PageToCenter();
    else if (ZoomMode == 2) PageToWidth();
    else PageTo100Per();
    Percent();
    DrawPage();
}

void TRichPreviewForm::sbNextClick() {
    // Stays on the last page at the end, but the page is drawn again anyway.
    PageIndex = qMin(PageIndex + 1, LastPageIndex());
    ButtonsUpdate();
    DrawPage();
}

void TRichPreviewForm::sbPrevClick() {
    // Clamping to LastPageIndex first makes an index past the end step back from the last page:
    // index 5 with last index 3 gives 2. The result never goes below 0.
    PageIndex = qMax(qMin(PageIndex, LastPageIndex()) - 1, 0);
    ButtonsUpdate();
    DrawPage();
}

// An empty box counts as 0 and so goes to page 1; text that is not a whole number restores the
// current page number and draws nothing.
void TRichPreviewForm::ePageEnter() {
    QString text = ePage->text().trimmed();
    if (text.isEmpty()) text = QStringLiteral("0");
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) {
        ePage->setText(QString::number(PageIndex + 1));
        return;
    }
    // The 1-based number is clamped to 1..LastPageIndex()+1 in 64 bits, so large values do not
    // wrap: "99" with four pages gives page 4, index 3.
    PageIndex = int(qMax<qint64>(1, qMin<qint64>(LastPageIndex() + 1, n))) - 1;
    ePage->setText(QString::number(PageIndex + 1));
    DrawPage();
    ButtonsUpdate();
}

void TRichPreviewForm::ePageTopClick() {
    PageIndex = 0;
    ePage->setText(QStringLiteral("1"));
    DrawPage();
    ButtonsUpdate();
}

void TRichPreviewForm::ePageBottomClick() {
    PageIndex = LastPageIndex();
    ePage->setText(QString::number(LastPageIndex() + 1));
    DrawPage();
    ButtonsUpdate();
}

// Does nothing without pages or without askRange, and nothing when the question is cancelled or no
// printRange is set.
void TRichPreviewForm::sbPrintClick() {
    if (LastPageIndex() < 0 || !askRange) return;
    const auto range = askRange(LastPageIndex() + 1);
    if (!range || !printRange) return;
    // The range is forced into 1..count, with to never before from: with five pages, (0, 9) prints
    // 1 to 5 and (4, 2) prints 4 to 4.
    const int from = qBound(1, range->first, LastPageIndex() + 1);
    const int to = qBound(from, range->second, LastPageIndex() + 1);
    printRange(from, to);
}

// Home and End change the index directly and let DrawPage write the page box. Up and Down scroll
// the view by one step without changing page, and the page keys reuse the button handlers.
bool TRichPreviewForm::PreviewKey(int key) {
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp: sbPrevClick(); return true;
    case Qt::Key_PageDown: sbNextClick(); return true;
    case Qt::Key_End:
        PageIndex = LastPageIndex();
        DrawPage();
        ButtonsUpdate();
        return true;
    case Qt::Key_Home:
        PageIndex = 0;
        DrawPage();
        ButtonsUpdate();
        return true;
    case Qt::Key_Up: vertical->setValue(vertical->value() - vertical->singleStep()); return true;
    case Qt::Key_Down: vertical->setValue(vertical->value() + vertical->singleStep()); return true;
    default: return false;
    }
}

bool TRichPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Return without modifiers in the page box commits the typed number and is consumed.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ePage && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            ePageEnter();
            return true;
        }
        // The window sees every key first; its own keys do not reach the control.
        if (key->key() != Qt::Key_Home && key->key() != Qt::Key_End) {
            if (PreviewKey(key->key())) return true;
        } else if (watched != ePage) {
            // From any other widget, Home and End turn to the first or last page and are consumed.
            if (PreviewKey(key->key())) return true;
        } else {
            // In the page box Home and End still turn the page, but the key is not consumed, so
            // the line edit also moves its cursor.
            PreviewKey(key->key());
        }
    }
    // Other events, and keys PreviewKey leaves alone, go on to their widget.
    return QDialog::eventFilter(watched, event);
}

// Keys that reach the dialog itself get the same page handling; the rest go to QDialog, which
// closes on Escape.
void TRichPreviewForm::keyPressEvent(QKeyEvent* event) {
    if (PreviewKey(event->key())) return;
    QDialog::keyPressEvent(event);
}
