/*
 * Records preview pages as QPicture files in a private temporary folder, plays them back scaled,
 * and prints a range of them as one printer job. StartPage opens a painter on a fresh picture and
 * wraps it in a PainterSurface. FinishPage ends the page, writes it to the next numbered file and
 * advances the count even when the write fails. AbandonPage drops an unfinished page.
 * PrintPageFiles turns printer failures into ELinePrinter messages and aborts an open job on any
 * exception.
 */
#include "print/preview_pages.h"

#include "codepage/sysbib.h"
#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/printer_service.h"
#include "print/surface.h"

#include <QDir>
#include <QFile>

QString PreviewPageFileName(int index) {
    // The index is zero-padded to six digits: index 42 gives "~t000042.prn".
    return QStringLiteral("~t%1.prn").arg(index, 6, 10, QLatin1Char('0'));
}

TPreviewPageFiles::TPreviewPageFiles(int pixelsPerInch, const TFontAttributes& font,
                                     std::function<void()> cannotStore)
    : pixelsPerInch_(pixelsPerInch), font_(font), cannotStore_(std::move(cannotStore)) {
    // With no temporary directory, folder_ stays unset and IsValid is false; QTemporaryDir
    // replaces the XXXXXX with a unique suffix.
    const QString temp = TempDirectory();
    if (!temp.isEmpty())
        folder_ = std::make_unique<QTemporaryDir>(temp + QStringLiteral("preview-XXXXXX"));
}

// Ends a page still being drawn so the painter is not left active on a picture about to be freed;
// the folder and its files go with folder_.
TPreviewPageFiles::~TPreviewPageFiles() { AbandonPage(); }

QString TPreviewPageFiles::Folder() const { return IsValid() ? folder_->path() : QString(); }

QString TPreviewPageFiles::PageFile(int index) const {
    return Folder() + QLatin1Char('/') + PreviewPageFileName(index);
}

TSurface& TPreviewPageFiles::StartPage() {
    if (!IsValid()) throw EPrinter(QStringLiteral("Невозможно подготовить страницу на диске"));
    // A page still open is dropped before the new one begins.
    AbandonPage();
    picture_ = std::make_unique<QPicture>();
    painter_.begin(picture_.get());
    surface_ = std::make_unique<PainterSurface>(&painter_, pixelsPerInch_);
    // Every page starts with the constructor's font, at screen resolution as SetFont sets it.
    surface_->SetFont(font_);
    return *surface_;
}

void TPreviewPageFiles::FinishPage(bool) {
    // Without a started page there is nothing to store.
    if (!picture_) return;
    // The surface goes before the painter ends, since it holds a pointer to painter_.
    surface_.reset();
    painter_.end();
    const QString name = PageFile(nextIndex_);
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && picture_->save(&file) &&
        file.flush()) {
        file.close();
    } else {
        file.close();
        QFile::remove(name);
        // The partial file is removed and the caller is told. nextIndex_ still advances below, so
        // the index stays taken and LoadPage fails for it later.
        if (cannotStore_) cannotStore_();
    }
    picture_.reset();
    ++nextIndex_;
}

void TPreviewPageFiles::AbandonPage() {
    surface_.reset();
    if (painter_.isActive()) painter_.end();
    picture_.reset();
}

bool TPreviewPageFiles::LoadPage(int index, QPicture& page) const {
    // Indexes outside the pages written so far fail without touching the disk.
    if (index < 0 || index >= nextIndex_) return false;
    return page.load(PageFile(index));
}

void DrawPageStretched(QPainter& painter, const QPicture& page, QSize pageSize,
                       const QRectF& target) {
    const QPaintDevice* device = painter.device();
    // An empty page size would divide by zero in the scale below.
    if (pageSize.isEmpty() || !device) return;
    painter.save();
    painter.translate(target.topLeft());
    // Example: a 4960×7016 page drawn into a 496×701.6 target scales by 0.1 each way.
    painter.scale(target.width() / pageSize.width(), target.height() / pageSize.height());
    // A picture plays scaled from the screen's resolution to the device's; the page was drawn
    // in printer pixels already.
    const QPicture screen;
    // A default QPicture reports the resolution pictures are recorded at; dividing by the device's
    // cancels the playback scaling.
    painter.scale(qreal(screen.logicalDpiX()) / device->logicalDpiX(),
                  qreal(screen.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

void PrintPageFiles(TPrinterService& printer, const TPreviewPageFiles& pages, QSize pagePixels,
                    int from, int to) {
    try {
        try {
            printer.BeginDoc();
        } catch (const EInOutError& e) {
            // An output failure keeps its own message; any other refusal gets the component's
            // message.
            throw ELinePrinter(e.Message());
        } catch (const EPrinter&) {
            throw ELinePrinter(printer_messages::CannotBeginJob());
        }
        // The loop runs over 0-based indexes: from 2 to 4 visits 1, 2 and 3. NewPage comes before
        // every page but the first. When from is greater than to, no page is visited and an empty
        // job is begun and ended.
        for (int index = from - 1; index <= to - 1; ++index) {
            if (index > from - 1) {
                try {
                    printer.NewPage();
                } catch (const EInOutError&) {
                    throw ELinePrinter(printer_messages::CannotPrepareNewPage());
                } catch (const EPrinter&) {
                    throw ELinePrinter(printer_messages::CannotPrintNewPage());
                }
            }
            QPicture page;
            QPainter* painter = printer.Canvas().Painter();
            // A missing painter or an unreadable file leaves that sheet blank, but NewPage has
            // still started it.
            if (painter && pages.LoadPage(index, page))
                DrawPageStretched(*painter, page, pagePixels, QRectF(QPointF(0, 0), pagePixels));
        }
        try {
            printer.EndDoc();
        } catch (const EInOutError&) {
            throw ELinePrinter(printer_messages::CannotPrepareFile());
        } catch (const EPrinter&) {
            throw ELinePrinter(printer_messages::CannotEndJob());
        }
    } catch (...) {
        // Any failure, including one thrown while drawing, gives up the open job before the
        // exception is passed on.
        if (printer.Printing()) printer.Abort();
        throw;
    }
}
