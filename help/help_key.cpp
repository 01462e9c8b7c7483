/*
 * Watches every key press in the application through an event filter and hands a plain F1 to the
 * callback when it lands in the owner or any widget parented under it. The filter is installed in
 * the constructor and removed in the destructor, so it acts only while the object lives.
 */
#include "help/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

HelpKey::HelpKey(QWidget* owner, std::function<void(QWidget* target)> onHelp)
    : QObject(nullptr), owner_(owner), onHelp_(std::move(onHelp)) {
    qApp->installEventFilter(this);
}

HelpKey::~HelpKey() { qApp->removeEventFilter(this); }

// The owner's own widgets and the windows made with it as their parent, at any depth.
bool HelpKey::Owns(const QWidget* widget) const {
    // Following parentWidget crosses window boundaries, so dialogs and menus created with the
    // owner as parent count as its own.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == owner_) return true;
    return false;
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only the keypad flag is masked out; any other modifier, as in Shift+F1, lets the key pass
    // through.
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // An open popup menu takes precedence over the widget that received the event.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = qobject_cast<QWidget*>(watched);
    if (!target || !Owns(target)) return false;
    onHelp_(target);
    // Returning true consumes the key, so no other handler sees it.
    return true;
}
