#pragma once

#include <QSize>

#include <functional>

class QWidget;
class TPreviewPageFiles;
class TPrintableText;
class TPrinterService;
class TRichPreviewForm;
class TRichPrinter;

struct TPreviewHooks {
    // Runs the window; modal unless a test looks at it instead.
    std::function<void(TRichPreviewForm&)> show;
    // Tells the user something went wrong with a page file.
    std::function<void(const QString&)> tell;
    // Prints pages `from` to `to` (1-based) of the preview as one job.
    std::function<void(const TPreviewPageFiles&, QSize pagePixels, int from, int to)> printPages;
};

// Renders every page of the text, numbered from the printer's FirstPageNumber, into page files
// of a preview of its own, and shows them in the preview window until it is closed; the files
// go with the window. A failure drops what was rendered and ends without a word.
void PreviewText(TRichPrinter& printer, TPrintableText& text, QWidget* owner,
                 const TPreviewHooks& hooks);
