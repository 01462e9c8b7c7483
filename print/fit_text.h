#pragma once

#include <QString>

#include <functional>

// The longest beginning of `text` no wider than `width` pixels as `measure` sees it, at least
// its first character. A text that fits is measured once; otherwise the length is found by
// halving. When the measure fails with EPrinter the whole text is given back.
QString FitText(const QString& text, int width, const std::function<int(const QString&)>& measure);
