#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

class QPicture;

// What a page drawing put where, in the page's device pixels.
struct DrawnText {
    QString text;
    QPointF baseline; // the start of the text on its baseline
    QFont font;
    QColor color;
    qreal Top() const; // the top of the text's cell
};
struct DrawnLine {
    QLineF line;
    qreal penWidth;
};
struct DrawnRect {
    QRectF rect;
    Qt::PenStyle style;
};

// A paint device that keeps a list of what is drawn on it instead of pixels.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int pixelsPerInch, QSize size = QSize(10000, 14000));
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnRect> rects;
    std::vector<QRectF> images;

    // The texts joined by blanks, in drawing order.
    QString AllText() const;
    // The first text that holds `part`, or nothing.
    const DrawnText* Find(const QString& part) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int pixelsPerInch_;
    QSize size_;
    std::unique_ptr<QPaintEngine> engine_;
};

// Plays a page picture onto a recording of the same resolution.
std::unique_ptr<RecordingDevice> Replay(QPicture& page, int pixelsPerInch);
