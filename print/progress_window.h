#pragma once

#include "print/status_display.h"

#include <QWidget>

#include <memory>

class QLabel;

// The small window "Идет процесс" that tells what a print job or a preview rendering is doing:
// the status, the document's title and the page number.
class TRichPrntProgDlg : public QWidget {
public:
    TRichPrntProgDlg();
    QLabel* lblStatus;
    QLabel* lblTitle;
    QLabel* lblPageNumDesc;
    QLabel* lblPageNumber;
};

// Shows the progress window while a job runs: made on the first status, repainted at every
// change, gone when the job closes it.
class TProgressDisplay : public TStatusDisplay {
public:
    TProgressDisplay();
    ~TProgressDisplay() override;
    void Show(const QString& status, const QString& title, quint32 pageNumber) override;
    void Close() override;
    // The window while it exists.
    TRichPrntProgDlg* Window() const { return window_.get(); }

private:
    std::unique_ptr<TRichPrntProgDlg> window_;
};
