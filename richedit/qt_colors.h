/*
 * Converts colors between TColor and QColor through their red, green and blue parts.
 */
#pragma once

#include "core/font_attributes.h"

#include <QColor>

inline QColor ColorFromTColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline TColor TColorFromColor(const QColor& c) { return MakeTColor(c.red(), c.green(), c.blue()); }
