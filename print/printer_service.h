#pragma once

#include "print/print_types.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

class TSurface;

// What the printer component asks of the printer. Every operation may fail with EPrinter when
// no printer is installed; the job steps may also fail with EInOutError when the output behind
// the printer fails.
class TPrinterService {
public:
    virtual ~TPrinterService() = default;

    // The current printer's device: resolution, sheet, offsets and printable area.
    virtual TDeviceCaps Caps() const = 0;

    // The job title the system shows.
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;

    // True between BeginDoc and EndDoc.
    virtual bool Printing() const = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Gives up the open job: whatever was drawn is not printed. Never fails.
    virtual void Abort() = 0;

    // The printer's drawing surface, origin at the top-left corner of the printable area. It
    // measures at any time and draws only while a job is open.
    virtual TSurface& Canvas() = 0;

    // The installed printers by name, and the current one.
    virtual QStringList Printers() const = 0;
    virtual QString CurrentPrinter() const = 0;
    // Makes the named printer current; an unknown name fails with EPrinter.
    virtual void SelectPrinter(const QString& name) = 0;

    // Whether the current printer writes a file (the built-in PDF printer), and that file.
    virtual bool PrintsToFile() const = 0;
    virtual void SetOutputFile(const QString& fileName) = 0;

    // The paper sizes a printer takes; the current paper of the current printer.
    virtual QList<QPageSize> PaperSizes(const QString& printer) const = 0;
    virtual QPageSize Paper() const = 0;
    virtual void SetPaper(const QPageSize& paper) = 0;
};
