/*
 * Supplies the program's icon and About picture from the ":/about" resources. ProgramIcon prefers
 * the desktop theme, while the 48-pixel pixmap and the About picture always come from the
 * resources.
 */
#include "about/program_pictures.h"

#include "about/program_info.h"

#include <QDir>

namespace {
// Every size the build made ("quorvane-16.png" … "quorvane-256.png").
QIcon BuiltInIcon() {
    QIcon icon;
    const QDir images(":/about");
    for (const QString& name : images.entryList({"quorvane-*.png"}, QDir::Files)) {
        bool isSize = false;
        // Only names whose middle part parses as a number are kept: "quorvane-48.png" gives "48"
        // and is added, "quorvane-about.png" gives "about" and is skipped.
        name.mid(9).chopped(4).toInt(&isSize); // "quorvane-" N ".png"
        if (isSize) icon.addFile(images.filePath(name));
    }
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
