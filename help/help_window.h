#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;

// The help window: the contents and a search on the left, the page on the right, Back,
// Forward and Contents above. Links between pages stay in the window; an outside address
// opens in the desktop's browser or mail program.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic of a help context number (the contents when it has none) and brings
    // the window to the front.
    void ShowContext(int context);
    // Shows a page by its file name, "search.html", optionally at an anchor.
    void ShowPage(const QString& page, const QString& anchor = {});
    // Lists the pages that hold every word of `query` and shows the best of them.
    void Search(const QString& query);

    QString CurrentPage() const; // "search.html"; empty before the first page

    QTextBrowser* Browser = nullptr;
    QTabWidget* Tabs = nullptr;
    QListWidget* Contents = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QListWidget* SearchResults = nullptr;
    QToolButton *BackButton = nullptr, *ForwardButton = nullptr, *HomeButton = nullptr;

private:
    void PageChanged(const QUrl& url);
    void OpenResult(int row);

    QString lastQuery_;
};
