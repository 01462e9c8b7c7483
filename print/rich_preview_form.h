#pragma once

#include <QDialog>
#include <QSize>

#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class TPreviewPageFiles;

// The preview window: one stored page at a time, the whole page, the window's width or natural
// size, moving between pages, and printing a range of them.
class TRichPreviewForm : public QDialog {
public:
    // Asks which pages (1-based, inclusive) to print out of `count`; nothing when cancelled.
    using AskRange = std::function<std::optional<std::pair<int, int>>(int count)>;
    using PrintRange = std::function<void(int from, int to)>;

    TRichPreviewForm(const TPreviewPageFiles& pages, QSize pagePixels, int deviceDpi,
                     QWidget* parent = nullptr);

    AskRange askRange;     // Qt's print dialog unless a test answers
    PrintRange printRange; // prints the pages as one job

    QToolButton *sbPrint, *sbPrev, *sbNext, *sbHeight, *sbWidth, *sb100;
    QToolButton *ePageUp, *ePageDown;
    QLineEdit* ePage;
    QLabel* Label1;
    QAbstractButton* BitBtn1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;

    int PageIndex = 0;
    int ZoomMode = 0; // 1 whole page, 2 page width, 3 natural size
    int LastPageIndex() const;
    int Redraws() const { return redraws_; }

    void FirstPageShow();
    void DrawPage();
    void ButtonsUpdate();
    void Percent();
    void PageToCenter();
    void PageToWidth();
    void PageTo100Per();
    void sbHeightClick();
    void sbWidthClick();
    void sb100Click();
    void sbNextClick();
    void sbPrevClick();
    void sbPrintClick();
    void ePageEnter();
    void ePageTopClick();
    void ePageBottomClick();
    // The window's own keys; false for the keys it leaves alone.
    bool PreviewKey(int key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetImageSize(int width, int height);
    const TPreviewPageFiles& pages_;
    QSize pagePixels_;
    int deviceDpi_;
    double pageAspect_;
    bool skipResize_ = true;
    int redraws_ = 0;
};

// The label of the scale: the image's height against the page's height at the window's
// resolution, as "39 %".
QString PreviewScaleText(int deviceDpi, int imageHeight, int windowDpi, int pageHeightPixels);
