/*
 * Records what a painter draws instead of producing pixels, so tests can check texts, lines,
 * rectangles and images by where they land. RecordingDevice reports the given resolution and size
 * as its metrics and owns one RecordingEngine. The engine follows the painter's transform and pen
 * through state updates and appends each drawn item, mapped into device pixels, to the device's
 * public lists. Replay plays a QPicture through a QPainter onto a new device, cancelling the
 * picture's own scaling.
 */
#include "print/recording_device.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace {

// Declaring all features makes QPainter hand primitives straight to this engine rather than
// emulating them in other primitives.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(RecordingDevice& device)
        : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only transform and pen are tracked; brush, clip and other state changes are ignored, and
    // each text item brings its own font.
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & DirtyTransform) transform_ = changed.transform();
        if (changed.state() & DirtyPen) pen_ = changed.pen();
    }

    // The text's start point is mapped through the current transform, so baselines are recorded in
    // device pixels.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        device_.texts.push_back({item.text(), transform_.map(p), item.font(), pen_.color()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            device_.lines.push_back({transform_.map(lines[i]), pen_.widthF()});
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            device_.lines.push_back({transform_.map(QLineF(lines[i])), pen_.widthF()});
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            device_.rects.push_back({transform_.mapRect(rects[i]), pen_.style()});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            device_.rects.push_back({transform_.mapRect(QRectF(rects[i])), pen_.style()});
    }
    // A line may come as a polyline of two points, a rectangle as a polygon or a path.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // A two-point polyline becomes a line and four or more points become their bounding
        // rectangle. Any other polygon, such as three points or a filled two-point shape, is not
        // recorded.
        if (mode == PolylineMode && count == 2)
            device_.lines.push_back({transform_.map(QLineF(points[0], points[1])), pen_.widthF()});
        else if (count >= 4)
            device_.rects.push_back(
                {transform_.map(QPolygonF(QList<QPointF>(points, points + count))).boundingRect(),
                 pen_.style()});
    }
    // Any path, curved or not, is kept only as its bounding rectangle in rects.
    void drawPath(const QPainterPath& path) override {
        device_.rects.push_back({transform_.map(path).boundingRect(), pen_.style()});
    }
    // Only the target rectangle of a pixmap or image is kept, not its contents.
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override {
        device_.images.push_back(transform_.mapRect(rect));
    }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override {
        device_.images.push_back(transform_.mapRect(rect));
    }

private:
    RecordingDevice& device_;
    QTransform transform_;
    QPen pen_;
};

} // namespace

// Device y grows downward, so the cell top is the baseline minus the font's ascent; a baseline at
// y 100 with ascent 20 gives a top of 80.
qreal DrawnText::Top() const { return baseline.y() - QFontMetricsF(font).ascent(); }

RecordingDevice::RecordingDevice(int pixelsPerInch, QSize size)
    : pixelsPerInch_(pixelsPerInch), size_(size),
      engine_(std::make_unique<RecordingEngine>(*this)) {}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const { return engine_.get(); }

// Sizes in millimetres are derived from pixels at the device's resolution; the default 10000
// pixels wide at 600 dpi gives 10000 * 25.4 / 600 = 423.3, truncated to 423.
int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return int(size_.width() * 25.4 / pixelsPerInch_);
    case PdmHeightMM: return int(size_.height() * 25.4 / pixelsPerInch_);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return pixelsPerInch_;
    case PdmDepth: return 32;
    case PdmNumColors: return 1 << 24;
    case PdmDevicePixelRatio: return 1;
    // Reports devicePixelRatioFScale itself as the scaled ratio, which corresponds to the ratio of
    // 1 reported just above.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

QString RecordingDevice::AllText() const {
    QStringList parts;
    for (const DrawnText& text : texts) parts.append(text.text);
    return parts.join(' ');
}

// The returned pointer points into texts, so it stays valid only until texts grows.
const DrawnText* RecordingDevice::Find(const QString& part) const {
    for (const DrawnText& text : texts)
        if (text.text.contains(part)) return &text;
    return nullptr;
}

std::unique_ptr<RecordingDevice> Replay(QPicture& page, int pixelsPerInch) {
    auto device = std::make_unique<RecordingDevice>(pixelsPerInch);
    QPainter painter(device.get());
    // A picture plays scaled from the screen's resolution to the device's; the page was drawn
    // in the device's pixels already.
    const qreal scale = qreal(QPicture().logicalDpiX()) / pixelsPerInch;
    painter.scale(scale, scale);
    page.play(&painter);
    painter.end();
    return device;
}
