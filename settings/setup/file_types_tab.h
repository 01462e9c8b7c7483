#pragma once

#include "settings/file_types_list.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class SetupHost;

// The "Типы файлов" tab: the extensions with their ticks, the selected one's open command,
// and the buttons that save, add and remove.
class FileTypesTab : public QWidget {
    Q_OBJECT
public:
    FileTypesTab(SetupHost& host, const FileAssociations& associations, QWidget* parent);

    // Runs after a save that changed the store, before the message that says so; returns what
    // the desktop could not be given (shown as an error).
    std::function<QStringList()> afterSave;

    QLabel* Label2;
    QListWidget* CheckListBox1;
    QLabel* Label4;
    QLabel* Label3;
    QPushButton* BitBtn3; // Сохранить
    QPushButton* BitBtn5; // Добавить
    QPushButton* BitBtn7; // Удалить
    QPushButton* BitBtn4; // Закрыть

    FileTypesList& List() { return list_; }

    void InitExt();      // the list loaded afresh
    void FormActivate(); // command line cleared, the buttons off, the list's hint for the user
    void CommLineShow();
    void BitBtn3Click(); // Сохранить
    void BitBtn5Click(); // Добавить
    void BitBtn7Click(); // Удалить
    int Selected() const;
    void Select(int index);

signals:
    void CloseRequested();

private:
    void Fill();
    void TickChanged(int index, bool checked);
    void SelectionTouched();
    void Redraw();

    SetupHost& host_;
    const FileAssociations& associations_;
    FileTypesList list_;
    bool filling_ = false;
};
