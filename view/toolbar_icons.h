#pragma once

#include <QIcon>
#include <QString>

// The toolbar's pictures, drawn here so that they look the same everywhere.
enum class ToolIcon {
    Wrap,
    New,
    Open,
    Save,
    Print,
    Preview,
    Cut,
    Copy,
    Paste,
    Undo,
    Find,
    Replace,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Bullets,
    Settings,
};

QIcon MakeToolIcon(ToolIcon icon);
// A code page button: its short name in two rows of letters.
QIcon MakeCodePageIcon(const QString& name);
