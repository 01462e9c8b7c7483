#pragma once

#include "codepage/readings.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Все кодировки": the start of the file in every reading, best first, each with the
// detector's confidence. Enter, a double click or "Выбрать" takes the reading under the
// cursor; the box then closes.
class ReadingsDialog : public QDialog {
    Q_OBJECT
public:
    ReadingsDialog(const std::vector<Reading>& readings, int currentCode, QWidget* parent);

    QListWidget* list = nullptr;
    QPushButton* choose = nullptr;
    QPushButton* cancel = nullptr;

signals:
    void Chosen(int code);

private:
    void Take(QListWidgetItem* item);
    bool taken_ = false;
};
