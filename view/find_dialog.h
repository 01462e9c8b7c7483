#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The Find and Replace boxes: modeless, in the classic layout. The Replace box adds the "Чем:"
// field and the Replace buttons. Each keeps its texts for the life of the window.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Find, Replace };
    FindDialog(Kind kind, QWidget* parent);

    Kind DialogKind() const { return kind_; }
    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;
    void SetFindText(const QString& text);
    void SetReplaceText(const QString& text);
    void SetMatchCase(bool on);

    QLineEdit* whatEdit = nullptr;
    QLineEdit* withEdit = nullptr; // Replace only
    QCheckBox* matchCase = nullptr;
    QPushButton* findNext = nullptr;
    QPushButton* replace = nullptr;    // Replace only
    QPushButton* replaceAll = nullptr; // Replace only
    QPushButton* cancel = nullptr;

signals:
    void FindNextClicked();
    void ReplaceClicked();
    void ReplaceAllClicked();
    void Shown();
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Kind kind_;
};
