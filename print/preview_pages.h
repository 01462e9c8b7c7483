#pragma once

#include "core/font_attributes.h"
#include "print/page_surfaces.h"
#include "print/painter_surface.h"

#include <QPainter>
#include <QPicture>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The pages of one preview: each page is recorded as a picture in printer pixels and stored as
// the file "~t000000.prn", "~t000001.prn", … in a private folder of this preview's own under
// the program's temporary folder. The folder and its pages go when this object goes.
class TPreviewPageFiles : public TPageSurfaces {
public:
    // `font` is the header and footer font every page starts with. `cannotStore` is told of a
    // page that could not be stored; rendering goes on without it.
    TPreviewPageFiles(int pixelsPerInch, const TFontAttributes& font,
                      std::function<void()> cannotStore);
    ~TPreviewPageFiles() override;
    TPreviewPageFiles(const TPreviewPageFiles&) = delete;
    TPreviewPageFiles& operator=(const TPreviewPageFiles&) = delete;

    // False when no private folder could be made; nothing can be rendered then.
    bool IsValid() const { return folder_ && folder_->isValid(); }
    QString Folder() const;

    TSurface& StartPage() override;
    void FinishPage(bool last) override;
    void AbandonPage() override;

    // Pages written, and the index of the last one (-1 before the first).
    int PageCount() const { return nextIndex_; }
    int LastPageIndex() const { return nextIndex_ - 1; }
    QString PageFile(int index) const;
    // Loads page `index`; false when its file cannot be read.
    bool LoadPage(int index, QPicture& page) const;

private:
    int pixelsPerInch_;
    TFontAttributes font_;
    std::function<void()> cannotStore_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QPicture> picture_;
    QPainter painter_;
    std::unique_ptr<PainterSurface> surface_;
    int nextIndex_ = 0;
};

// The file name of page `index` (counted from 0): "~t" and six digits, ".prn".
QString PreviewPageFileName(int index);

// Plays a page of `pageSize` printer pixels stretched into `target` on `painter`.
void DrawPageStretched(QPainter& painter, const QPicture& page, QSize pageSize,
                       const QRectF& target);

class TPrinterService;

// Prints the stored pages `from` to `to` (1-based) as one job on the printer; a page whose file
// cannot be read is skipped. Failures come as ELinePrinter; the job is given up then.
void PrintPageFiles(TPrinterService& printer, const TPreviewPageFiles& pages, QSize pagePixels,
                    int from, int to);
