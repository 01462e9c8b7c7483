#pragma once

#include <QObject>

#include <functional>

class QWidget;

// F1 anywhere in a window and the windows it owns (its menus and dialogs, open or modal):
// `onHelp` is told what F1 was pressed in (the open menu, else the focused control) and the
// key goes no further. Installed on the application for as long as it lives.
class HelpKey : public QObject {
public:
    HelpKey(QWidget* owner, std::function<void(QWidget* target)> onHelp);
    ~HelpKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Owns(const QWidget* widget) const;

    QWidget* owner_;
    std::function<void(QWidget*)> onHelp_;
};
