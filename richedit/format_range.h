#pragma once

#include <QRect>
#include <QTextBlock>

#include <memory>

class QPainter;
class QTextDocument;

// One request of the format range: draw the text from character position `first` into `body`
// (device pixels of a device of `pixelsPerInch` resolution) with `painter`, or only measure
// when there is no painter.
struct TFormatRange {
    QPainter* painter = nullptr;
    QRect body;
    int pixelsPerInch = 0;
    int first = 0;
};

// Lays a document out page by page for a printing device. The text is laid out once at the
// body's width in device pixels (fonts, indents and tab stops scaled to the device, so the
// page looks as the screen does) and kept until Release or until the body, the resolution or
// the document changes. A page holds the whole lines that fit into the body, so a paragraph
// is split between lines, never through one.
class TDocumentFormatter {
public:
    explicit TDocumentFormatter(const QTextDocument& document);
    ~TDocumentFormatter();
    TDocumentFormatter(const TDocumentFormatter&) = delete;
    TDocumentFormatter& operator=(const TDocumentFormatter&) = delete;

    // Draws what fits and returns the first position not drawn (the text's length when all of
    // it is), or -1 for a request that cannot be served (no resolution, a position outside the
    // text).
    int FormatRange(const TFormatRange& range);
    // Lets go of the laid-out copy.
    void Release();

    const QTextDocument& Document() const { return document_; }

private:
    class Layout;
    void DrawPage(QPainter& painter, const QRect& body, qreal pageTop, qreal bottom) const;

    const QTextDocument& document_;
    std::unique_ptr<Layout> layout_;
    QTextBlock firstBlock_; // where the page being laid out begins
    int firstLine_ = 0;
};
