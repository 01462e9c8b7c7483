#pragma once

class QAction;
class QMenu;
class QObject;
class QWidget;

// Help context numbers: each window, control, menu and command may carry the number of the
// help topic that F1 opens for it.
void SetHelpContext(QObject* object, int context);
int HelpContext(const QObject* object); // 0 when it carries none

// The context of a widget: its own, else that of the nearest widget around it in the same
// window, else the window's; 0 when none of them has one.
int HelpContextOfWidget(const QWidget* widget);

// The context of an open menu: the highlighted command's, else the menu's own, else that of
// the menu it opened from; 0 when none of them has one.
int HelpContextOfMenu(const QMenu* menu);
