/*
 * Draws every toolbar picture by hand on a 24×24 transparent pixmap and wraps it in a QIcon.
 * MakeToolIcon sets an antialiased dark pen 1.2 pixels wide. Then one case per ToolIcon draws
 * shapes directly or through Page, Lines and Magnifier. Those helpers leave their brush or pen set
 * on the painter, so anything a case draws after them inherits it. MakeCodePageIcon draws the
 * given name as centred bold text instead.
 */
#include "view/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 24;

// A white sheet whose top-right corner is cut by a 5-pixel diagonal. A later Page drawn over an
// earlier one hides what it overlaps, which is how Copy shows two stacked sheets.
void Page(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
}

// Text rows: even rows span left to right, odd rows two thirds of that width. With left 3 and
// right 21, widths alternate 18 and 12, and an odd row starts at 3 when left-aligned, 9 when
// right-aligned and 6 when centred. Rows lie step pixels apart, starting at top.
void Lines(QPainter& p, int left, int right, int top, int count, int step = 4,
           Qt::Alignment align = Qt::AlignLeft) {
    for (int i = 0; i < count; ++i) {
        const int width = (i % 2) ? (right - left) * 2 / 3 : right - left;
        int x = left;
        if (align & Qt::AlignRight) x = right - width;
        if (align & Qt::AlignHCenter) x = left + (right - left - width) / 2;
        p.drawLine(x, top + i * step, x + width, top + i * step);
    }
}

void Magnifier(QPainter& p, QPointF centre, double radius) {
    p.setBrush(QColor(210, 230, 255));
    p.drawEllipse(centre, radius, radius);
    QPen thick = p.pen();
    thick.setWidthF(3);
    p.setPen(thick);
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
               centre + QPointF(radius * 1.9, radius * 1.9));
}

} // namespace

QIcon MakeToolIcon(ToolIcon icon) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    switch (icon) {
    case ToolIcon::Wrap: {
        p.drawLine(3, 6, 19, 6);
        QPainterPath path;
        path.moveTo(3, 12);
        path.lineTo(17, 12);
        // The arc's box spans 13..21 by 12..20. The arc starts at the box's top, (17,12), where
        // the line ended, and turns 180° clockwise down to (17,20); the next line then runs to the
        // arrow tip at (9,20).
        path.arcTo(13, 12, 8, 8, 90, -180);
        path.lineTo(9, 20);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.drawLine(9, 20, 12, 17);
        p.drawLine(9, 20, 12, 23);
        break;
    }
    case ToolIcon::New: Page(p, QRectF(5, 2, 14, 19)); break;
    case ToolIcon::Open:
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(2, 7, 20, 13);
        p.drawRect(2, 4, 8, 3);
        break;
    case ToolIcon::Save:
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(3, 3, 18, 18);
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 10, 7);
        p.drawRect(6, 14, 12, 7);
        break;
    case ToolIcon::Print:
        Page(p, QRectF(7, 2, 10, 8));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(2, 10, 20, 8);
        Page(p, QRectF(7, 15, 10, 7));
        break;
    case ToolIcon::Preview:
        Page(p, QRectF(3, 2, 13, 18));
        Magnifier(p, QPointF(14, 13), 4.5);
        break;
    case ToolIcon::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
        p.drawLine(9, 16, 17, 3);
        p.drawLine(15, 16, 7, 3);
        break;
    case ToolIcon::Copy:
        Page(p, QRectF(3, 2, 12, 15));
        Page(p, QRectF(9, 7, 12, 15));
        break;
    case ToolIcon::Paste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(3, 4, 15, 18);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(7, 2, 7, 4);
        Page(p, QRectF(10, 9, 11, 13));
        break;
    case ToolIcon::Undo: {
        QPainterPath path;
        path.moveTo(6, 10);
        // The arc starts at the box's left middle, (6,11), so a one-pixel line joins it to (6,10),
        // where both arrowhead strokes meet.
        path.arcTo(6, 5, 14, 12, 180, -220);
        QPen pen = p.pen();
        pen.setWidthF(2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.drawLine(6, 10, 2, 6);
        p.drawLine(6, 10, 10, 7);
        break;
    }
    case ToolIcon::Find: Magnifier(p, QPointF(10, 10), 6); break;
    case ToolIcon::Replace: {
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, "A");
        p.drawText(QRect(12, 12, 12, 12), Qt::AlignCenter, "B");
        p.drawLine(8, 15, 14, 9);
        p.drawLine(14, 9, 11, 9);
        p.drawLine(14, 9, 14, 12);
        break;
    }
    case ToolIcon::AlignLeft: Lines(p, 3, 21, 5, 5, 4, Qt::AlignLeft); break;
    case ToolIcon::AlignCenter: Lines(p, 3, 21, 5, 5, 4, Qt::AlignHCenter); break;
    case ToolIcon::AlignRight: Lines(p, 3, 21, 5, 5, 4, Qt::AlignRight); break;
    case ToolIcon::Bullets:
        p.setBrush(QColor(40, 40, 40));
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(5, 6 + i * 6), 1.8, 1.8);
            p.drawLine(10, 6 + i * 6, 21, 6 + i * 6);
        }
        break;
    case ToolIcon::Settings: {
        p.setBrush(QColor(120, 120, 120));
        for (int i = 0; i < 8; ++i) {
            // save and restore undo each turn, so every tooth is rotated i × 45° from the
            // unrotated centre. A tooth spans 5 to 10 pixels out, and the 6.5-pixel disk drawn
            // next covers its inner end.
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.8, -10, 3.6, 5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    }
    }
    return QIcon(pixmap);
}

QIcon MakeCodePageIcon(const QString& name) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 40, 120));
    // A name wider than 24 pixels stays centred and is cut off at both edges of the pixmap.
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, name);
    return QIcon(pixmap);
}
