#include "about/program_pictures.h"

#include "about/program_info.h"

namespace {
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QIcon BuiltInIcon() {
    QIcon icon;
    for (int size : kIconSizes) icon.addFile(QString(":/about/quorvane-%1.png").arg(size));
    return icon;
}
} // namespace

QIcon ProgramIcon() { return QIcon::fromTheme(program_info::DesktopName(), BuiltInIcon()); }

QPixmap ProgramIcon48(qreal devicePixelRatio) {
    return BuiltInIcon().pixmap(QSize(48, 48), devicePixelRatio);
}

QPixmap AboutPicture(QSize size, qreal devicePixelRatio) {
    QIcon picture;
    picture.addFile(":/about/quorvane-about.png");
    picture.addFile(":/about/quorvane-about@2x.png");
    return picture.pixmap(size, devicePixelRatio);
}
