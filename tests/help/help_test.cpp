// The help pages, their links, the search and the help window.
#include "help/help_context.h"
#include "help/help_search.h"
#include "help/help_topics.h"
#include "help/help_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Lists every .html file in the :/help resource folder by file name alone, which is the form
// HelpTopic::page and PageHtml use, so the tests can set the folder against the contents.
QStringList AllPages() { return QDir(":/help").entryList({"*.html"}, QDir::Files); }

// Collects the targets of <a name="..."> anchors so that a link's fragment can be checked against
// the page it leads to; only anchors whose first attribute is a double-quoted name are seen.
QSet<QString> AnchorsOf(const QString& page) {
    QSet<QString> anchors;
    static const QRegularExpression name("<a\\s+name=\"([^\"]+)\"");
    for (const auto& m : name.globalMatch(PageHtml(page))) anchors.insert(m.captured(1));
    return anchors;
}

// The numbers are the help contexts the program hands out. Each must lead to a topic whose page
// has HTML, and numbers in between must find no topic rather than the nearest one.
TEST(HelpPages, EveryContextNumberOfTheProgramHasATopic) {
    for (int context : {10, 40, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}) {
        const std::optional<HelpTopic> topic = TopicOfContext(context);
        ASSERT_TRUE(topic.has_value()) << context;
        EXPECT_FALSE(PageHtml(topic->page).isEmpty()) << context << " " << topic->page;
    }
    // 0 is what HelpContextOfWidget and HelpContextOfMenu give when no number is set, so it must
    // never open a topic.
    EXPECT_FALSE(TopicOfContext(0).has_value());
    EXPECT_FALSE(TopicOfContext(11).has_value());
}

// Together with the loop after it, this proves the contents and the resource folder hold the same
// pages, each once, with titles that tell them apart.
TEST(HelpPages, EveryPageIsInTheContentsOnceWithATitleOfItsOwn) {
    QSet<QString> listed, titles;
    for (const HelpTopic& t : HelpTopics()) {
        const QString page = t.page;
        EXPECT_FALSE(listed.contains(page)) << t.page << " twice";
        listed.insert(page);
        const QString title = PageTitle(page);
        // A title equal to the page's file name is taken as a page without a <title>, as the
        // message says.
        EXPECT_NE(title, page) << t.page << " has no <title>";
        EXPECT_FALSE(titles.contains(title)) << title.toStdString();
        titles.insert(title);
        // The page begins with its title.
        EXPECT_TRUE(PageHtml(page).contains("<h1>" + title + "</h1>")) << t.page;
    }
    for (const QString& page : AllPages())
        EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in the contents";
    // Every listed page is unique and every file is listed, so equal counts leave no listed page
    // that is missing from the folder.
    EXPECT_EQ(listed.size(), AllPages().size());
}

TEST(HelpPages, EveryLinkLeadsToAPageAndPlaceThatExist) {
    static const QRegularExpression href("href=\"([^\"]*)\"");
    int links = 0;
    for (const QString& page : AllPages()) {
        const QUrl base = PageUrl(page);
        for (const auto& m : href.globalMatch(PageHtml(page))) {
            ++links;
            // Resolving against the page's own URL turns a relative href such as "keys.html#text"
            // into the full URL that PageOfUrl maps back to a page name.
            const QUrl target = base.resolved(QUrl(m.captured(1)));
            const std::string where = page.toStdString() + ": " + m.captured(1).toStdString();
            // Outside links are counted but not followed; only links within the help are checked.
            if (target.scheme() == "https" || target.scheme() == "mailto") continue;
            const QString to = PageOfUrl(target);
            // An empty name means the URL points outside the help pages, so the checks after it
            // would mean nothing.
            ASSERT_FALSE(to.isEmpty()) << where;
            EXPECT_FALSE(PageHtml(to).isEmpty()) << where << " — no such page";
            if (target.hasFragment()) {
                EXPECT_TRUE(AnchorsOf(to).contains(target.fragment())) << where << " — no anchor";
            }
        }
    }
    // Guards against the pattern silently matching nothing, which would let every check above
    // pass.
    EXPECT_GT(links, 50);
}

// The start page is the topic of context 10, and each other topic must be linked from it by its
// bare file name in exactly the form href="page".
TEST(HelpPages, TheStartPageLeadsToEveryTopic) {
    const QString start = TopicOfContext(10)->page;
    const QString html = PageHtml(start);
    for (const HelpTopic& t : HelpTopics()) {
        if (QString(t.page) == start) continue;
        EXPECT_TRUE(html.contains(QString("href=\"%1\"").arg(t.page))) << t.page;
    }
}

// Every feature has come: no page says one is still to come (a note left behind would tell a
// user that a working command does not work).
TEST(HelpPages, NoPageSaysAFeatureIsStillToCome) {
    // Each page that once could carry a "later" note is listed with whether it may carry one now;
    // none may.
    const struct {
        const char* page;
        bool later;
    } cases[] = {
        {"printing.html", false},  {"printsettings.html", false}, {"settings.html", false},
        {"filetypes.html", false}, {"windows.html", false},       {"appearance.html", false},
        {"file.html", false},      {"keys.html", false},
    };
    // Non-greedy and spanning lines, so a note broken over several lines is captured only up to
    // its first </p>.
    static const QRegularExpression later("<p class=\"later\">(.*?)</p>",
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const auto& c : cases) {
        const QString html = PageHtml(c.page);
        ASSERT_FALSE(html.isEmpty()) << c.page;
        const QRegularExpressionMatch note = later.match(html);
        EXPECT_EQ(note.hasMatch(), c.later) << c.page;
        if (note.hasMatch()) {
            // Should a page be marked as allowed a note again, the note must still name the word
            // stem given here, in any letter case.
            EXPECT_TRUE(note.captured(1).contains("печат", Qt::CaseInsensitive)) << c.page;
        }
    }
    // Ties the printing pages in the table to the context numbers the printing commands use.
    EXPECT_EQ(TopicOfContext(130)->page, std::string("printing.html"));
    EXPECT_EQ(TopicOfContext(160)->page, std::string("printsettings.html"));
}

TEST(HelpSearch, FindsThePagesThatHoldEveryWord) {
    const struct {
        const char* query;
        const char* best; // nullptr: nothing found
    } cases[] = {
        {"Заменить все", "search.html"},
        {"псевдографики", "codepages.html"},
        {"ПСЕВДОГРАФИКИ", "codepages.html"},  // letter case does not matter
        {"красная строка", "paragraph.html"}, // words apart, both on the page
        {"учитывать регистр", "search.html"},
        {"нетакогословавсправке", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        // Hits come back best first. An empty list means no page holds every word, and a query of
        // spaces alone has no words.
        const std::vector<HelpHit> hits = SearchHelp(c.query);
        if (!c.best) {
            EXPECT_TRUE(hits.empty()) << c.query;
            continue;
        }
        ASSERT_FALSE(hits.empty()) << c.query;
        EXPECT_EQ(hits.front().page.toStdString(), c.best) << c.query;
        // Every hit, not just the first, must contain each word QueryWords splits the query into,
        // ignoring case, so a page holding only some of the words is never returned.
        for (const HelpHit& hit : hits)
            for (const QString& word : QueryWords(c.query))
                EXPECT_TRUE(PagePlainText(hit.page).contains(word, Qt::CaseInsensitive))
                    << c.query << " in " << hit.page.toStdString();
        // Scores never rise down the list.
        for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);
    }
    // Inside longer words too: "шрифт" finds "шрифта".
    bool inside = false;
    for (const HelpHit& hit : SearchHelp("шрифт"))
        inside = inside || PagePlainText(hit.page).contains("шрифта");
    EXPECT_TRUE(inside);
}

TEST(HelpContexts, AControlTakesTheNearestNumberInItsWindow) {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* field = new QWidget(panel);
    // Nothing up the parent chain has a number, so the result is 0.
    EXPECT_EQ(HelpContextOfWidget(field), 0);
    SetHelpContext(&window, 10);
    // The closest numbered ancestor wins: window 10, then panel 80, then the field's own 90.
    EXPECT_EQ(HelpContextOfWidget(field), 10);
    SetHelpContext(panel, 80);
    EXPECT_EQ(HelpContextOfWidget(field), 80);
    SetHelpContext(field, 90);
    EXPECT_EQ(HelpContextOfWidget(field), 90);
    // A window of its own does not take its owner's number.
    QWidget dialog(&window, Qt::Dialog);
    EXPECT_EQ(HelpContextOfWidget(&dialog), 0);
}

TEST(HelpContexts, AMenuTakesTheHighlightedCommandsNumberElseItsOwn) {
    QMenu top;
    QAction* plain = top.addAction("без номера");
    QAction* numbered = top.addAction("с номером");
    SetHelpContext(numbered, 100);
    QMenu* sub = top.addMenu("подменю");
    QAction* inSub = sub->addAction("в подменю");
    // There is no highlighted command and the menu has no number of its own, so the result is 0.
    EXPECT_EQ(HelpContextOfMenu(&top), 0);
    top.setActiveAction(numbered);
    EXPECT_EQ(HelpContextOfMenu(&top), 100);
    top.setActiveAction(plain);
    // A highlighted command without a number falls back to the menu's own number, which is still
    // unset.
    EXPECT_EQ(HelpContextOfMenu(&top), 0);
    SetHelpContext(&top, 60);
    EXPECT_EQ(HelpContextOfMenu(&top), 60);
    sub->setActiveAction(inSub);
    EXPECT_EQ(HelpContextOfMenu(sub), 60); // from the menu it opened from
    SetHelpContext(sub->menuAction(), 70);
    // A number set on the submenu's own action outranks the number it would take from the menu
    // above.
    EXPECT_EQ(HelpContextOfMenu(sub), 70);
}

// Each test gets a fresh window, so its history and search list start empty.
class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindow help;
    // The title the browser parsed from the shown page's <title>, not the window title.
    QString ShownTitle() const { return help.Browser->documentTitle(); }
};

TEST_F(HelpWindowTest, OpensTheTopicOfAContextNumber) {
    help.ShowContext(100);
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.CurrentPage(), "search.html");
    EXPECT_EQ(ShownTitle(), "Поиск и замена");
    EXPECT_TRUE(help.windowTitle().contains("Поиск и замена"));
    EXPECT_TRUE(help.Browser->toPlainText().contains("Заменить все"));
    EXPECT_EQ(help.Contents->currentItem()->text(), "Поиск и замена");
    help.ShowContext(12345); // no such topic: the contents
    // window.html is the contents page, which is also what the Home button shows.
    EXPECT_EQ(help.CurrentPage(), "window.html");
}

TEST_F(HelpWindowTest, BackForwardAndContentsWalkThePagesSeen) {
    help.ShowContext(10);
    // The first page shown has no history behind it.
    EXPECT_FALSE(help.BackButton->isEnabled());
    help.ShowPage("search.html");
    help.ShowPage("marks.html");
    ASSERT_TRUE(help.BackButton->isEnabled());
    help.BackButton->click();
    EXPECT_EQ(help.CurrentPage(), "search.html");
    ASSERT_TRUE(help.ForwardButton->isEnabled());
    help.ForwardButton->click();
    EXPECT_EQ(help.CurrentPage(), "marks.html");
    EXPECT_FALSE(help.ForwardButton->isEnabled());
    help.HomeButton->click();
    EXPECT_EQ(help.CurrentPage(), "window.html");
    // Key clicks reach the browser only once the window is active, so the shortcuts below would be
    // lost without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    QTest::keyClick(help.Browser, Qt::Key_F1); // how to use the help
    EXPECT_EQ(help.CurrentPage(), "helpwindow.html");
    // Alt+Left is the Back button's shortcut. It is polled for up to 2 seconds in 20 ms steps
    // because the click comes a moment later.
    QTest::keyClick(help.Browser, Qt::Key_Left, Qt::AltModifier);
    // A button's shortcut clicks it the way a hand does, a moment later.
    for (int waited = 0; help.CurrentPage() != "window.html" && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(help.CurrentPage(), "window.html");
    // A link followed inside the window.
    help.Browser->setSource(help.Browser->source().resolved(QUrl("keys.html#text")));
    // CurrentPage drops the "#text" fragment and reports the page alone.
    EXPECT_EQ(help.CurrentPage(), "keys.html");
    EXPECT_EQ(ShownTitle(), "Клавиши");
}

TEST_F(HelpWindowTest, TheContentsOpensEachPage) {
    help.show();
    ASSERT_EQ(help.Contents->count(), int(HelpTopics().size()));
    for (int row = 0; row < help.Contents->count(); ++row) {
        QListWidgetItem* item = help.Contents->item(row);
        // Emitting the signal stands for a click without needing the item's position on screen.
        emit help.Contents->itemClicked(item);
        // Rows follow the order of HelpTopics.
        EXPECT_EQ(help.CurrentPage(), HelpTopics()[size_t(row)].page);
        EXPECT_EQ(ShownTitle(), item->text());
    }
}

TEST_F(HelpWindowTest, TheSearchListsThePagesAndShowsTheWordFound) {
    help.ShowContext(10);
    help.SearchEdit->setText("F4");
    // Return runs the search, lists the hits and opens the best one.
    QTest::keyClick(help.SearchEdit, Qt::Key_Return);
    ASSERT_GT(help.SearchResults->count(), 0);
    EXPECT_EQ(help.CurrentPage(), SearchHelp("F4").front().page);
    // The word found is selected in the open page.
    EXPECT_EQ(help.Browser->textCursor().selectedText(), "F4");

    help.SearchEdit->setText("нетакогословавсправке");
    QTest::keyClick(help.SearchEdit, Qt::Key_Return);
    // With no hits the list still has one row, holding the message rather than a page.
    ASSERT_EQ(help.SearchResults->count(), 1);
    EXPECT_EQ(help.SearchResults->item(0)->text(), "Ничего не найдено");
}

} // namespace
