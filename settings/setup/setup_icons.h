#pragma once

#include <QIcon>

// The small pictures of the settings dialog's tabs, drawn here.
enum class SetupIcon { Appearance, FileTypes, Printing };
QIcon MakeSetupIcon(SetupIcon icon);
