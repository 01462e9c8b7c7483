#pragma once

#include <QString>

// A file name as the window and the messages show it. A name whose bytes are not all UTF-8
// (platform/file_name.h) is nearly always a Russian name from DOS or Windows in the display
// code page: each part of the path that holds such bytes is shown decoded whole from
// Windows-1251, so "\xcf\xf0\xe8\xe2\xe5\xf2.txt" reads "Привет.txt". The parts in UTF-8 are
// shown as they are, so an ordinary name is unchanged.
QString DisplayName(const QString& name);
