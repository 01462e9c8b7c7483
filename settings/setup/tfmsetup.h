#pragma once

#include "settings/desktop_integration.h"
#include "settings/file_associations.h"
#include "settings/setup_store.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class FileTypesTab;
class SetupHost;

// The settings dialog: the window's look saved as the start-up defaults, the file types the
// program opens, and the page numbering and borders of every print. Every control is loaded
// from the store each time the dialog is shown; nothing it saves is kept in it.
class TfmSetup : public QDialog {
    Q_OBJECT
public:
    // `exe`: the running program file, as the desktop is to start it.
    TfmSetup(SetupHost& host, QString exe, QWidget* parent = nullptr);
    ~TfmSetup() override;

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet3; // appearance, printing
    FileTypesTab* TabSheet2;        // file types

    // Appearance.
    QLabel* Label1;
    QGroupBox *RadioGroup1, *RadioGroup2, *GroupBox1, *GroupBox3;
    QButtonGroup *codeGroup_, *windowGroup_;
    QCheckBox *chWrap, *chKbd, *chPDos, *chButt, *chExpl, *chStart;
    QPushButton *BitBtn1, *BitBtn6, *BitBtn2; // Сохранить, Очистить, Закрыть

    // Printing.
    QLabel *Label5, *Label6;
    QCheckBox *cbNum, *cbFirst, *cbTop, *cbBottom, *cbLeft, *cbRight, *cbWhite;
    QSpinBox* spFNum;
    QGroupBox *RadioGroup3, *RadioGroup4, *GroupBox2;
    QButtonGroup *positionGroup_, *allignGroup_;
    QPushButton *BitBtn8, *BitBtn10, *BitBtn9; // Сохранить, Отступы, Закрыть

    // What the controls show, and putting it into them.
    AppearanceChoice Appearance() const;
    void SetAppearance(const AppearanceChoice& choice);
    PageChoice Pages() const;
    void SetPages(const PageChoice& choice);

    void LoadFromReg();
    void EnabledItems();
    void FormActivate();
    void BitBtn1Click();  // appearance Save
    void BitBtn6Click();  // appearance Clear
    void BitBtn8Click();  // printing Save
    void BitBtn10Click(); // margins

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* BuildAppearance();
    QWidget* BuildPrinting();
    void DefaultButtonOfTab(int tab);
    QStringList FollowDesktop();

    SetupHost& host_;
    FileAssociations associations_;
    DesktopIntegration desktop_;
    bool activatedSinceShow_ = false;
    bool leftApplication_ = false;
};
