/*
 * Stores help context numbers as a dynamic Qt property on any object and finds the one that
 * applies by walking up widgets or menus.
 */
#include "help/help_context.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace {
constexpr char kProperty[] = "helpContext";
}

void SetHelpContext(QObject* object, int context) { object->setProperty(kProperty, context); }

// A null object, or one without the property, gives 0, since an invalid QVariant converts to 0.
int HelpContext(const QObject* object) { return object ? object->property(kProperty).toInt() : 0; }

int HelpContextOfWidget(const QWidget* widget) {
    // The walk ends at the window itself, so a dialog does not take its parent window's context.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const int context = HelpContext(w)) return context;
    return 0;
}

int HelpContextOfMenu(const QMenu* menu) {
    if (!menu) return 0;
    if (const int context = HelpContext(menu->activeAction())) return context;
    // Climbs through parent menus, checking each menu and then the action that opened it.
    for (const QMenu* m = menu; m; m = qobject_cast<const QMenu*>(m->parentWidget())) {
        if (const int context = HelpContext(m)) return context;
        if (const int context = HelpContext(m->menuAction())) return context;
    }
    return 0;
}
