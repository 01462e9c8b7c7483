#include "richedit/format_range.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// A device that is only a resolution: the copy of the document is laid out for it, so its
// fonts, indents and tab stops get the printing device's size in pixels.
class ResolutionDevice : public QPaintDevice {
public:
    explicit ResolutionDevice(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return pixelsPerInch_;
        case PdmWidth:
        case PdmHeight: return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM: return int((1 << 20) * 25.4 / pixelsPerInch_);
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    int pixelsPerInch_;
};

// The resolution the document's lengths are given in: the screen's, as Qt takes it when it
// scales tab stops and list indents for another device.
qreal ScreenResolution() { return QPicture().logicalDpiY(); }

// Paragraph margins and first-line indents are not scaled by the layout itself.
void ScaleParagraphMargins(QTextDocument& document, qreal factor) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.topMargin() == 0 &&
            format.bottomMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTopMargin(format.topMargin() * factor);
        format.setBottomMargin(format.bottomMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

} // namespace

class TDocumentFormatter::Layout {
public:
    Layout(const QTextDocument& source, int bodyWidth, int resolution)
        : device(resolution), width(bodyWidth), pixelsPerInch(resolution),
          revision(source.revision()), copy(source.clone()) {
        copy->setDocumentMargin(0);
        ScaleParagraphMargins(*copy, resolution / ScreenResolution());
        copy->documentLayout()->setPaintDevice(&device);
        copy->setTextWidth(bodyWidth);
    }

    bool Fits(const QTextDocument& source, int w, int dpi) const {
        return w == width && dpi == pixelsPerInch && source.revision() == revision;
    }

    ResolutionDevice device; // outlives the copy, whose layout measures with it
    int width;
    int pixelsPerInch;
    int revision;
    std::unique_ptr<QTextDocument> copy;
};

TDocumentFormatter::TDocumentFormatter(const QTextDocument& document) : document_(document) {}

void TDocumentFormatter::DrawPage(QPainter& painter, const QRect& body, qreal pageTop,
                                  qreal bottom) const {
    QAbstractTextDocumentLayout& layout = *layout_->copy->documentLayout();
    painter.save();
    painter.setClipRect(QRectF(body.left(), body.top(), body.width(), bottom - pageTop));
    painter.translate(body.left(), body.top() - pageTop);

    // A paragraph begun on an earlier page: its remaining lines one by one (the layout would
    // draw the line before them as well).
    qreal restTop = pageTop;
    if (firstLine_ > 0) {
        painter.setPen(Qt::black);
        const QRectF rect = layout.blockBoundingRect(firstBlock_);
        const QTextLayout* lines = firstBlock_.layout();
        for (int i = firstLine_; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (rect.top() + line.y() + line.height() > bottom) break;
            line.draw(&painter, rect.topLeft());
        }
        const QTextBlock following = firstBlock_.next();
        restTop = following.isValid() ? layout.blockBoundingRect(following).top() : bottom;
    }

    // Whole paragraphs through the layout, with their bullets. The clip stays half a pixel
    // inside the lines of this page, so the lines that merely touch it are not drawn.
    if (restTop < bottom) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, restTop + 0.5, body.width(), bottom - restTop - 1.0);
        context.palette.setColor(QPalette::Text, Qt::black);
        layout.draw(&painter, context);
    }
    painter.restore();
}
TDocumentFormatter::~TDocumentFormatter() = default;

void TDocumentFormatter::Release() {
    firstBlock_ = QTextBlock();
    layout_.reset();
}

int TDocumentFormatter::FormatRange(const TFormatRange& range) {
    const int length = document_.characterCount() - 1;
    if (range.pixelsPerInch <= 0 || range.first < 0 || range.first > length) return -1;
    if (range.first == length) return length;
    if (range.body.width() <= 0 || range.body.height() <= 0) return range.first;

    if (!layout_ || !layout_->Fits(document_, range.body.width(), range.pixelsPerInch))
        layout_ = std::make_unique<Layout>(document_, range.body.width(), range.pixelsPerInch);
    QTextDocument& copy = *layout_->copy;
    QAbstractTextDocumentLayout& layout = *copy.documentLayout();

    // The page starts at the top of the line that holds `first`.
    QTextBlock block = copy.findBlock(range.first);
    int lineIndex = 0;
    {
        layout.blockBoundingRect(block); // lays the text out as far as this paragraph
        const QTextLine line = block.layout()->lineForTextPosition(range.first - block.position());
        if (line.isValid()) lineIndex = line.lineNumber();
    }
    const qreal pageTop =
        layout.blockBoundingRect(block).top() +
        (block.layout()->lineCount() > lineIndex ? block.layout()->lineAt(lineIndex).y() : 0);

    // Whole lines as long as they fit.
    firstBlock_ = block;
    firstLine_ = lineIndex;
    qreal bottom = pageTop;
    int next = range.first;
    bool full = false;
    for (; block.isValid() && !full; block = block.next(), lineIndex = 0) {
        const QRectF rect = layout.blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = lineIndex; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineBottom = rect.top() + line.y() + line.height();
            if (lineBottom - pageTop > range.body.height()) {
                full = true;
                break;
            }
            bottom = lineBottom;
            next = block.position() + line.textStart() + line.textLength();
        }
        if (!full) next = block.position() + block.length(); // with its paragraph break
    }
    next = std::min(next, length);

    if (range.painter && bottom > pageTop) DrawPage(*range.painter, range.body, pageTop, bottom);
    return next;
}
