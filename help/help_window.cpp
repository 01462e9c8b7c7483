/*
 * Builds the help window: Back, Forward and Contents buttons above a splitter holding a tab widget
 * (contents list and search page) and a QTextBrowser showing resource pages. Navigation goes
 * through ShowPage, which sets the browser's source; the browser's sourceChanged signal then
 * drives PageChanged, which updates the caption and the highlighted contents row. A search keeps
 * its query so that opening a result can select the first query word on that page. Back and
 * Forward follow the browser's own history and are enabled by its availability signals.
 */
#include "help/help_window.h"

#include "help/help_search.h"
#include "help/help_topics.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The contents topic's number, used by the Contents button and as the fallback in ShowContext.
constexpr int kContentsContext = 10;
// Items of both lists carry their page's file name in this role.
constexpr int kPageRole = Qt::UserRole;

// The desktop theme's icon, else the style's own.
QIcon ThemeIcon(const QWidget* w, const char* name, QStyle::StandardPixmap fallback) {
    // The theme icon of that name when the desktop has one, otherwise the style's standard pixmap.
    return QIcon::fromTheme(name, w->style()->standardIcon(fallback));
}

// Set as the default style sheet of the browser's document, so pages shown there use these rules
// for headings, tables and keys.
const char* const kStyleSheet = "h1 { font-size: x-large; color: #00005a; }"
                                "h2 { font-size: large; color: #00005a; }"
                                "td, th { padding: 2px 6px; }"
                                "th { background-color: #e4e4f0; }"
                                ".later { color: #7a2000; font-weight: bold; }"
                                "kbd { font-family: monospace; font-weight: bold; }";
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle("Справка Quorvane");
    resize(900, 600);

    auto* bar = new QHBoxLayout;
    // Creates each tool button with text beside its icon and a shortcut, and names that shortcut
    // in the tooltip in the platform's notation.
    auto tool = [this, bar](QToolButton*& b, const char* name, const QString& text,
                            const QIcon& icon, const QKeySequence& keys) {
        b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(icon);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setShortcut(keys);
        b->setToolTip(QString("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
        bar->addWidget(b);
    };
    // Back and Forward use standard key sequences, so their keys follow the platform's convention.
    tool(BackButton, "BackButton", "Назад", ThemeIcon(this, "go-previous", QStyle::SP_ArrowBack),
         QKeySequence::Back);
    tool(ForwardButton, "ForwardButton", "Вперёд",
         ThemeIcon(this, "go-next", QStyle::SP_ArrowForward), QKeySequence::Forward);
    tool(HomeButton, "HomeButton", "Содержание", ThemeIcon(this, "go-home", QStyle::SP_DirHomeIcon),
         QKeySequence(Qt::ALT | Qt::Key_Home));
    // The stretch keeps the buttons packed at the left.
    bar->addStretch(1);

    Tabs = new QTabWidget(this);
    Contents = new QListWidget(Tabs);
    Contents->setObjectName("Contents");
    // One contents item per topic, in table order, titled from the page's <title>, so each page is
    // read once here.
    for (const HelpTopic& topic : HelpTopics()) {
        const QString page = QString::fromLatin1(topic.page);
        auto* item = new QListWidgetItem(PageTitle(page), Contents);
        item->setData(kPageRole, page);
    }
    Tabs->addTab(Contents, "Содержание");

    auto* searchPage = new QWidget(Tabs);
    auto* searchColumn = new QVBoxLayout(searchPage);
    auto* searchLabel = new QLabel("&Искать слова:", searchPage);
    SearchEdit = new QLineEdit(searchPage);
    SearchEdit->setObjectName("SearchEdit");
    SearchEdit->setClearButtonEnabled(true);
    // The buddy lets the label's & mnemonic move focus into the edit.
    searchLabel->setBuddy(SearchEdit);
    auto* searchButton = new QPushButton("Найти", searchPage);
    SearchResults = new QListWidget(searchPage);
    SearchResults->setObjectName("SearchResults");
    searchColumn->addWidget(searchLabel);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchEdit, 1);
    searchRow->addWidget(searchButton);
    searchColumn->addLayout(searchRow);
    searchColumn->addWidget(SearchResults, 1);
    Tabs->addTab(searchPage, "Поиск");

    Browser = new QTextBrowser(this);
    Browser->setObjectName("Browser");
    // Links between pages stay in the browser; setOpenExternalLinks hands other addresses to the
    // desktop.
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(true);
    Browser->document()->setDefaultStyleSheet(kStyleSheet);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    // Only the browser grows when the window is resized; the initial split is 300 to 600 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 600});

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(splitter, 1);

    // Both start disabled because the browser has no history yet; its availability signals enable
    // them later.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(HomeButton, &QToolButton::clicked, this, [this] { ShowContext(kContentsContext); });
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
    // Every source change, whether from a link, history or ShowPage, goes through PageChanged.
    connect(Browser, &QTextBrowser::sourceChanged, this, &HelpWindow::PageChanged);
    // Both activation (Enter or double-click) and a single click open the item's page.
    connect(Contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
    connect(Contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { Search(SearchEdit->text()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { Search(SearchEdit->text()); });
    // The row is passed so OpenResult can check the item and select the query's first word.
    connect(SearchResults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenResult(SearchResults->row(item)); });
    connect(SearchResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenResult(SearchResults->row(item)); });

    // Switches to the search tab (index 1) and selects the edit's text, so typing replaces the
    // previous query.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        Tabs->setCurrentIndex(1);
        SearchEdit->setFocus();
        SearchEdit->selectAll();
    });
    // Opens the page describing the help window itself.
    auto* howTo = new QShortcut(QKeySequence::HelpContents, this);
    connect(howTo, &QShortcut::activated, this, [this] { ShowPage("helpwindow.html"); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::ShowContext(int context) {
    const std::optional<HelpTopic> topic = TopicOfContext(context);
    // An unknown or zero context falls back to the contents topic; its entry with context 10 is in
    // the table, so the dereference has a value.
    ShowPage(QString::fromLatin1(topic ? topic->page : TopicOfContext(kContentsContext)->page));
    show();
    // The window is un-minimized before raise and activateWindow, so an iconified window actually
    // comes forward.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void HelpWindow::ShowPage(const QString& page, const QString& anchor) {
    QUrl url = PageUrl(page);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    // When that url is already shown nothing is reloaded.
    if (Browser->source() == url) return;
    Browser->setSource(url);
}

// Empty before the first page, since the browser's empty source has no qrc scheme.
QString HelpWindow::CurrentPage() const { return PageOfUrl(Browser->source()); }

void HelpWindow::PageChanged(const QUrl& url) {
    const QString page = PageOfUrl(url);
    // A url outside the help folder leaves the plain caption.
    setWindowTitle(page.isEmpty() ? QString("Справка Quorvane")
                                  : "Справка Quorvane — " + PageTitle(page));
    // The matching contents row is selected under a signal blocker, so the list follows the
    // browser without emitting its selection signals.
    for (int row = 0; row < Contents->count(); ++row) {
        if (Contents->item(row)->data(kPageRole).toString() != page) continue;
        const QSignalBlocker quiet(Contents);
        Contents->setCurrentRow(row);
    }
}

void HelpWindow::Search(const QString& query) {
    // Stored before searching so OpenResult uses this query's words.
    lastQuery_ = query;
    SearchResults->clear();
    const std::vector<HelpHit> hits = SearchHelp(query);
    for (const HelpHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, SearchResults);
        item->setData(kPageRole, hit.page);
    }
    // With no hits, one item without flags is shown; it cannot be selected, and OpenResult ignores
    // it because it lacks ItemIsEnabled.
    if (hits.empty()) {
        auto* none = new QListWidgetItem("Ничего не найдено", SearchResults);
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    // The best hit is selected and opened at once.
    SearchResults->setCurrentRow(0);
    OpenResult(0);
}

// Shows a found page with the first of the words found on it selected.
void HelpWindow::OpenResult(int row) {
    const QListWidgetItem* item = SearchResults->item(row);
    // An out-of-range row gives a null item and does nothing.
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    ShowPage(item->data(kPageRole).toString());
    const QStringList words = QueryWords(lastQuery_);
    if (words.isEmpty()) return;
    // The cursor goes to the start first, so find selects the word's first occurrence on the page,
    // not one after an earlier selection.
    QTextCursor start = Browser->textCursor();
    start.movePosition(QTextCursor::Start);
    Browser->setTextCursor(start);
    Browser->find(words.first());
}
