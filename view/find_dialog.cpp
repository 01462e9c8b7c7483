/*
 * Builds the modeless Find box, or with the Replace kind the Replace box, which adds a replacement
 * field and two more buttons. The buttons only re-emit as signals, so whoever listens does the
 * searching. Showing and hiding the box emit Shown and Closed. The accessors read and set the
 * fields, and the Replace-only ones do nothing when their widget is absent.
 */
#include "view/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setModal(false);
    setWindowTitle(kind == Find ? "Найти" : "Заменить");
    auto* grid = new QGridLayout(this);

    auto* whatLabel = new QLabel("Что:", this);
    whatEdit = new QLineEdit(this);
    whatLabel->setBuddy(whatEdit);
    grid->addWidget(whatLabel, 0, 0);
    grid->addWidget(whatEdit, 0, 1);
    // Counts the grid rows used so far; the check box takes the next one and absorbs the extra
    // height.
    int row = 1;
    if (kind == Replace) {
        auto* withLabel = new QLabel("Чем:", this);
        withEdit = new QLineEdit(this);
        withLabel->setBuddy(withEdit);
        grid->addWidget(withLabel, row, 0);
        grid->addWidget(withEdit, row, 1);
        ++row;
    }
    matchCase = new QCheckBox("Учитывать регистр", this);
    // Matching case starts on only in the Replace box.
    matchCase->setChecked(kind == Replace);
    grid->addWidget(matchCase, row, 0, 1, 2, Qt::AlignTop);
    grid->setRowStretch(row, 1);

    auto* buttons = new QVBoxLayout;
    findNext = new QPushButton("Найти далее", this);
    findNext->setDefault(true);
    buttons->addWidget(findNext);
    if (kind == Replace) {
        replace = new QPushButton("Заменить", this);
        replaceAll = new QPushButton("Заменить все", this);
        buttons->addWidget(replace);
        buttons->addWidget(replaceAll);
    }
    cancel = new QPushButton("Отмена", this);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // The button column spans every field row on the right.
    grid->addLayout(buttons, 0, 2, row + 1, 1);

    // Top to bottom, the fields first.
    QWidget* order[] = {whatEdit, withEdit, matchCase, findNext, replace, replaceAll, cancel};
    // The null pointers of the absent Replace widgets are skipped, so the chain links only the
    // widgets that exist.
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    connect(findNext, &QPushButton::clicked, this, &FindDialog::FindNextClicked);
    if (replace) connect(replace, &QPushButton::clicked, this, &FindDialog::ReplaceClicked);
    if (replaceAll)
        connect(replaceAll, &QPushButton::clicked, this, &FindDialog::ReplaceAllClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc too
}

QString FindDialog::FindText() const { return whatEdit->text(); }
// The Find box has no replacement field and answers with an empty string.
QString FindDialog::ReplaceText() const { return withEdit ? withEdit->text() : QString(); }
bool FindDialog::MatchCase() const { return matchCase->isChecked(); }
void FindDialog::SetFindText(const QString& text) { whatEdit->setText(text); }
void FindDialog::SetReplaceText(const QString& text) {
    if (withEdit) withEdit->setText(text);
}
void FindDialog::SetMatchCase(bool on) { matchCase->setChecked(on); }

void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing puts the caret in the search field with its text selected, so typing replaces
    // the old text.
    whatEdit->setFocus();
    whatEdit->selectAll();
    emit Shown();
}

void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit Closed();
}
