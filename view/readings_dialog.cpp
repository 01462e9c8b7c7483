/*
 * Lists the readings of the text in the order given. Each row holds a heading with the code's
 * caption, its confidence in percent and a mark on the current code, followed by the reading's
 * lines. Enter, a double click or the choose button passes the row to Take. Take accepts the box
 * and then emits the row's code through Chosen.
 */
#include "view/readings_dialog.h"

#include "codepage/rus_code.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCodeRole = Qt::UserRole;

QString Heading(const Reading& reading, bool current) {
    // Confidence is scaled and rounded: 0.873 becomes "87 %".
    QString heading = QString::fromLatin1(RusCodeCaption(reading.code)) + " — " +
                      QString::number(qRound(reading.confidence * 100)) + " %";
    if (current) heading += "   (сейчас)";
    return heading;
}
} // namespace

ReadingsDialog::ReadingsDialog(const std::vector<Reading>& readings, int currentCode,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("ReadingsDialog");
    setWindowTitle("Все кодировки");
    auto* column = new QVBoxLayout(this);
    auto* hint = new QLabel("Начало текста во всех кодировках, от самой вероятной. Выберите ту, "
                            "в которой текст читается, и нажмите Enter.",
                            this);
    hint->setWordWrap(true);
    column->addWidget(hint);

    list = new QListWidget(this);
    list->setObjectName("readings");
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setAlternatingRowColors(true);
    list->setWordWrap(false);
    for (const Reading& reading : readings) {
        auto* item = new QListWidgetItem(
            Heading(reading, reading.code == currentCode) + '\n' + reading.lines, list);
        item->setData(kCodeRole, reading.code);
    }
    // The first row starts current, so Enter or "Выбрать" works at once; an empty list has no
    // current row.
    list->setCurrentRow(0);
    column->addWidget(list, 1);

    auto* buttons = new QDialogButtonBox(this);
    choose = buttons->addButton("Выбрать", QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    column->addWidget(buttons);

    // Enter in the list activates its item, a double click too (styles differ on which of
    // the two signals say so, and the box takes only the first).
    connect(list, &QListWidget::itemActivated, this, &ReadingsDialog::Take);
    connect(list, &QListWidget::itemDoubleClicked, this, &ReadingsDialog::Take);
    // With no current row the item is null, and Take ignores it.
    connect(choose, &QPushButton::clicked, this, [this] { Take(list->currentItem()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 480);
}

void ReadingsDialog::Take(QListWidgetItem* item) {
    // taken_ makes only the first of possibly several activation signals for one gesture count; a
    // null item is ignored.
    if (taken_ || !item) return;
    taken_ = true;
    const int code = item->data(kCodeRole).toInt();
    // Accepted before the signal, so the box is already closed when listeners handle the code.
    accept();
    emit Chosen(code);
}
