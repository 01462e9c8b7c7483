#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The plain About box: a bevelled panel with the program's picture, name, version, notice and
// comments, and the OK button under it. Programs derive their own look from it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};
