#pragma once

#include "about/version_block.h"

#include <QString>

// What the program says of itself. Every value comes from the build (cmake/program_info.cmake).
namespace program_info {
QString ProductName(); // "Quorvane"
QString Version();     // "1.40", the version users see
QString FileVersion(); // "1.40.45.249"
QString Copyright();   // the notice with the maker and the year
QString HomePage();    // the maker's web page
QString AuthorMail();  // the author's mail address, without "mailto:"
QString DesktopName(); // the desktop entry and icon name, "quorvane"
} // namespace program_info

// The version block of this build: the Russian 1251 table ("041904E3") with the product and file
// versions, names, notice and description, and its translation entry 0x0419, 0x04E3.
const VersionBlock& ProgramVersionBlock();
