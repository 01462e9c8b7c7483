#include "settings/setup/setup_icons.h"

#include <QPainter>
#include <QPixmap>

QIcon MakeSetupIcon(SetupIcon icon) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case SetupIcon::Appearance:
        // A screen with a blue page and a line of text.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(1, 2, 13, 10);
        p.setPen(QPen(QColor(192, 192, 192), 1));
        p.drawLine(3, 5, 11, 5);
        p.drawLine(3, 8, 9, 8);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(5, 14, 10, 14);
        break;
    case SetupIcon::FileTypes:
        // A sheet with a folded corner and a tick.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
        p.setPen(QPen(QColor(0, 160, 0), 2));
        p.drawPolyline(QPolygon({QPoint(5, 8), QPoint(7, 11), QPoint(11, 5)}));
        break;
    case SetupIcon::Printing:
        // A printer with a sheet coming out.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
        break;
    }
    return QIcon(pixmap);
}
