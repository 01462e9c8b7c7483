#pragma once

#include "core/shared_types.h"

#include <QString>

// The three-character form of a font style in the settings: "1" or "0" for bold, italic and
// underline, in that order. Strike-out is not kept. Reading counts a position as set only
// when it holds "1"; missing positions are unset and characters after the third are ignored.
QString StyleToStr(int style);
int StrToStyle(const QString& text);
