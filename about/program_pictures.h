#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn as SVG and made into PNG images of each size by the build.

// The program's icon: the desktop theme's "quorvane" when it has one, else the built-in images.
QIcon ProgramIcon();

// The icon at 48 × 48 (twice that on a screen of ratio 2).
QPixmap ProgramIcon48(qreal devicePixelRatio);

// The About window's large picture at `size` (125 × 129 as drawn).
QPixmap AboutPicture(QSize size, qreal devicePixelRatio);
