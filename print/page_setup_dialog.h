#pragma once

#include "print/page_setup_request.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

// The page setup window "Параметры страницы": printer, paper, orientation and the four margins
// in the printer component's unit. Parts the request disables are shown greyed.
class PageSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupForm(const TPageSetupRequest& request, QWidget* parent = nullptr);

    // What the window holds now.
    TPageSetupChoice Choice() const;

    QComboBox* PrinterBox() const { return printer_; }
    QComboBox* PaperBox() const { return paper_; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QDoubleSpinBox* MarginBox(int index) const {
        return margins_[index];
    } // left, top, right, bottom

private:
    void FillPapers(const QString& printer);

    TPageSetupRequest request_;
    double scale_;
    QComboBox* printer_;
    QComboBox* paper_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QDoubleSpinBox* margins_[4];
};
