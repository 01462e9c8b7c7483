#pragma once

#include "print/print_types.h"

#include <QList>
#include <QMargins>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

// Flags of the page setup dialog, derived from the component's dialog options and unit.
enum TPageSetupDialogFlag : quint32 {
    psdMargins = 0x2,
    psdInThousandthsOfInches = 0x4,
    psdInHundredthsOfMillimeters = 0x8,
    psdDisableMargins = 0x10,
    psdDisablePrinter = 0x20,
    psdDisableOrientation = 0x100,
    psdDisablePaper = 0x200,
    psdEnablePageSetupHook = 0x2000,
};

// What the page setup dialog is shown: the installed printers, the papers, the orientation and
// the margins in hundredths of a millimetre or thousandths of an inch (`unit` says which).
struct TPageSetupRequest {
    QStringList printers;
    QString printer;
    std::function<QList<QPageSize>(const QString& printer)> papersOf;
    QPageSize paper;
    TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
    TMeasureUnit unit = TMeasureUnit::muMillimeters;
    QMargins margins; // left, top, right, bottom
    quint32 flags = 0;

    bool MarginsEnabled() const { return !(flags & psdDisableMargins); }
    bool OrientationEnabled() const { return !(flags & psdDisableOrientation); }
    bool PaperEnabled() const { return !(flags & psdDisablePaper); }
    bool PrinterEnabled() const { return !(flags & psdDisablePrinter); }
};

// What the user confirmed.
struct TPageSetupChoice {
    QString printer;
    QPageSize paper;
    TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
    QMargins margins;
};

// The page setup dialog as the printer component sees it: modal to the application; nothing
// when the user cancels.
class TPageSetupDialog {
public:
    virtual ~TPageSetupDialog() = default;
    virtual std::optional<TPageSetupChoice> Run(const TPageSetupRequest& request) = 0;
};

// Where a dialog of `dialog` size goes on a screen of `screen` size: centred across, at a third
// of the free height from the top.
inline QPoint CenterDialog(const QSize& dialog, const QSize& screen) {
    return {(screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 3};
}
