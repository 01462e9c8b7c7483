// The real question with buttons of its own.
#include "view/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

int QtDialogs::Choose(QWidget* over, const QString& text, MsgKind kind,
                      const QStringList& buttons) {
    QMessageBox box(over);
    box.setWindowTitle(MsgTitle(kind));
    box.setText(text);
    box.setIcon(kind == MsgKind::Error          ? QMessageBox::Critical
                : kind == MsgKind::Information  ? QMessageBox::Information
                : kind == MsgKind::Confirmation ? QMessageBox::Question
                                                : QMessageBox::Warning);
    // The buttons are kept in caption order, so a button's index in this list is the answer
    // returned.
    QList<QPushButton*> pushes;
    for (const QString& caption : buttons)
        pushes.append(box.addButton(caption, QMessageBox::ActionRole));
    // With no captions there is nothing to answer: -1 is returned and the box is never shown.
    if (pushes.isEmpty()) return -1;
    box.setDefaultButton(pushes.first());
    box.setEscapeButton(pushes.last());
    box.adjustSize();
    CenterForm(&box, over);
    box.exec();
    const qsizetype chosen = pushes.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // The close box may leave no clicked button, or one not in the list. Both count as the last
    // button, so with three captions the close box gives 2.
    return chosen >= 0 ? int(chosen) : int(pushes.size() - 1);
}
