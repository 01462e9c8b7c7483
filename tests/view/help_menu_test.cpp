// The "Помощь" menu, F1 everywhere in the window, the About window, the outside links.
#include "open_window.h"
#include "url_catcher.h"

#include "about/about_form.h"
#include "about/program_info.h"
#include "help/help_context.h"
#include "help/help_search.h"
#include "help/help_topics.h"
#include "help/help_window.h"
#include "settings/setup/file_types_tab.h"
#include "settings/setup/tfmsetup.h"
#include "view/find_dialog.h"

#include <QCheckBox>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Fixture on top of the open window: reads which help page is showing and collects every menu
// whose commands the F1 tests walk through.
class HelpMenuTest : public OpenWindowTest {
protected:
    // Gives an empty string both when no help window has been made yet and when it is hidden. That
    // lets a test hide the help between cases and see an empty page if F1 opened nothing.
    QString HelpPage() const {
        return window->Help() && window->Help()->isVisible() ? window->Help()->CurrentPage()
                                                             : QString();
    }
    // Every menu of the window: the main menu's, their submenus, and the context menu.
    std::vector<QMenu*> Menus() const {
        // The menus come out in stack order, not menu order. A menu reachable from two places
        // would be listed twice.
        std::vector<QMenu*> menus;
        std::vector<QMenu*> open;
        for (QAction* a : window->menuBar()->actions())
            if (a->menu()) open.push_back(a->menu());
        // The context menu is pushed as a root of its own, so its commands and its submenus are
        // checked too.
        open.push_back(window->PopupMenu1);
        while (!open.empty()) {
            QMenu* m = open.back();
            open.pop_back();
            menus.push_back(m);
            for (QAction* a : m->actions())
                if (a->menu()) open.push_back(a->menu());
        }
        return menus;
    }
};

// A command's caption as the help names it: no shortcut in brackets, no dots, no number.
QString Caption(QString text) {
    // The steps run in order. For "&Найти...", removing the ampersand gives "Найти...", and the
    // trailing-dots rule then gives "Найти". For "Файл 3", the trailing-number rule leaves "Файл".
    text.remove('&');
    text.remove(QRegularExpression("\\([^)]*\\)"));
    text.remove(QRegularExpression("\\.\\.\\.$"));
    text.remove(QRegularExpression("\\s\\d+$"));
    return text.simplified();
}

// A zero from HelpContext means no context, so the if skips it. Every nonzero number found on a
// child or on the window must have a topic. The second loop checks the other way round: each
// listed number must be given to some object.
TEST_F(HelpMenuTest, EveryContextNumberInTheWindowHasATopic) {
    QSet<int> used;
    for (QObject* o : window->findChildren<QObject*>())
        if (const int context = HelpContext(o)) used.insert(context);
    used.insert(HelpContext(window.get()));
    for (int context : used)
        EXPECT_TRUE(TopicOfContext(context).has_value()) << "context " << context;
    for (int context : {10, 60, 70, 80, 90, 100, 110, 120, 130})
        EXPECT_TRUE(used.contains(context)) << "context " << context << " is given to nothing";
}

// Every visible, non-separator command of every menu gets F1 while it is highlighted in its open
// menu. The menu must close and a help page must open whose plain text names the command's
// caption, ignoring case.
TEST_F(HelpMenuTest, F1OnEveryMenuCommandOpensATopicThatDescribesIt) {
    int commands = 0;
    for (QMenu* menu : Menus()) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            const QString caption = Caption(action->text());
            menu->popup(window->mapToGlobal(QPoint(20, 20)));
            // F1 reaches the action only through the menu that has it active, so the menu must
            // really be the active popup first.
            ASSERT_EQ(QApplication::activePopupWidget(), menu) << caption.toStdString();
            // A command that is grey now has its topic all the same.
            const bool enabled = action->isEnabled();
            // The menu cannot make a disabled action active, so the action is enabled for the key
            // press and restored right after.
            action->setEnabled(true);
            menu->setActiveAction(action);
            ASSERT_EQ(menu->activeAction(), action) << caption.toStdString();
            QTest::keyClick(menu, Qt::Key_F1);
            action->setEnabled(enabled);
            EXPECT_FALSE(menu->isVisible()) << caption.toStdString() << ": the menu stays open";
            const QString page = HelpPage();
            ASSERT_FALSE(page.isEmpty()) << caption.toStdString() << ": no help";
            EXPECT_TRUE(PagePlainText(page).contains(caption, Qt::CaseInsensitive))
                << page.toStdString() << " does not describe «" << caption.toStdString() << "»";
            ++commands;
        }
    }
    // A floor on the count, so that an empty Menus() cannot pass the test by checking nothing.
    EXPECT_GT(commands, 50);
}

// Exact pages for chosen commands. A submenu's own action (menuAction) and an entry of the context
// menu's pmSaved list count as commands too.
TEST_F(HelpMenuTest, F1OnAMenuCommandOpensItsOwnTopic) {
    const struct {
        QMenu* menu;
        QAction* action;
        const char* page;
    } cases[] = {
        {window->N8, window->N11, "file.html"},
        {window->N8, window->N13, "printing.html"},
        {window->N8, window->N30, "file.html"},
        {window->N14, window->mInsF, "codepages.html"},
        {window->N14, window->mCut, "editing.html"},
        {window->N20, window->N21, "search.html"},
        {window->N20, window->N24, "marks.html"},
        {window->N26, window->N27, "appearance.html"},
        {window->N26, window->N33->menuAction(), "codepages.html"},
        {window->N45, window->N48, "paragraph.html"},
        {window->N33, window->mKoi, "codepages.html"},
        {window->PopupMenu1, window->pmSaved[4], "window.html"},
        {window->N34, window->N36, "window.html"},
    };
    for (const auto& c : cases) {
        c.menu->popup(window->mapToGlobal(QPoint(20, 20)));
        const bool enabled = c.action->isEnabled();
        c.action->setEnabled(true);
        c.menu->setActiveAction(c.action);
        QTest::keyClick(c.menu, Qt::Key_F1);
        c.action->setEnabled(enabled);
        EXPECT_EQ(HelpPage().toStdString(), c.page) << c.action->text().toStdString();
    }
}

TEST_F(HelpMenuTest, F1InTheTextOpensTheWindowsTopic) {
    edit->setFocus();
    // The editor has focus, so F1 is delivered to the text; the empty text afterwards shows the
    // key was not typed in.
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(HelpPage(), "window.html");
    EXPECT_EQ(edit->Text(), ""); // the key reached nothing else
}

TEST_F(HelpMenuTest, F1InTheFindAndReplaceDialogsOpensTheSearchTopic) {
    for (bool replace : {false, true}) {
        // The help is hidden before each press so HelpPage reports only what this press opened.
        if (window->Help()) window->Help()->hide();
        if (replace) window->ReplaceDialogOpen();
        else window->FindDialogOpen();
        FindDialog* dialog = window->SearchDialog(replace);
        ASSERT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog->whatEdit, Qt::Key_F1);
        EXPECT_EQ(HelpPage(), "search.html") << (replace ? "Заменить" : "Найти");
        // F1 must leave the search text empty and the dialog open.
        EXPECT_EQ(dialog->FindText(), "");
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
    }
}

TEST_F(HelpMenuTest, F1InEachTabOfTheSettingsDialogOpensThatTabsTopic) {
    struct Seen {
        std::string where, page;
    };
    std::vector<Seen> seen;
    bool stillOpen = true;
    // The settings dialog is modal, so sbNastr->click() does not return until it closes. The
    // zero-delay timer runs this lambda inside that modal loop, while the dialog is up.
    QTimer::singleShot(0, [&] {
        auto* setup = qobject_cast<TfmSetup*>(QApplication::activeModalWidget());
        // Without a modal settings dialog nothing is recorded, and the size assertion below
        // reports it.
        if (!setup) return;
        const struct {
            int tab;
            QWidget* control;
        } cases[] = {
            {0, setup->chWrap},
            {0, setup->BitBtn6},
            {1, setup->TabSheet2->CheckListBox1},
            {1, setup->TabSheet2->BitBtn5},
            {2, setup->cbNum},
            {2, setup->cbWhite},
        };
        for (const auto& c : cases) {
            if (window->Help()) window->Help()->hide();
            setup->PageControl1->setCurrentIndex(c.tab);
            QTest::keyClick(c.control, Qt::Key_F1);
            seen.push_back({c.control->objectName().toStdString(), HelpPage().toStdString()});
            // The tab bar itself: the topic of the tab in front.
            if (window->Help()) window->Help()->hide();
            // Each case presses F1 twice, on the control and on the tab bar. That makes two
            // entries in seen per case, which gives twelve for the six cases.
            QTest::keyClick(setup->PageControl1->tabBar(), Qt::Key_F1);
            seen.push_back({"tab " + std::to_string(c.tab), HelpPage().toStdString()});
        }
        stillOpen = setup->isVisible();
        // BitBtn2 closes the dialog so the click on sbNastr can return.
        setup->BitBtn2->click();
    });
    window->sbNastr->click();
    EXPECT_TRUE(stillOpen) << "F1 closed the dialog";
    const char* expected[] = {"settings.html",      "settings.html",      "settings.html",
                              "settings.html",      "filetypes.html",     "filetypes.html",
                              "filetypes.html",     "filetypes.html",     "printsettings.html",
                              "printsettings.html", "printsettings.html", "printsettings.html"};
    ASSERT_EQ(seen.size(), std::size(expected)) << "no modal settings dialog";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].page, expected[i]) << seen[i].where;
    // No message box may appear while F1 is pressed in the settings.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpMenuTest, ContentsOpensTheFirstTopic) {
    ASSERT_TRUE(window->N35->isEnabled());
    window->N35->trigger();
    EXPECT_EQ(HelpPage(), "window.html");
    EXPECT_TRUE(window->Help()->Browser->toPlainText().contains("Содержание справки"));
    // The same help window again, at the topic asked for.
    HelpWindow* help = window->Help();
    // Context 100 is the one the expected page shows as search.html. The same HelpWindow object
    // must be reused and moved to that page.
    window->ShowHelp(100);
    EXPECT_EQ(window->Help(), help);
    EXPECT_EQ(HelpPage(), "search.html");
}

// The window's topic names every toolbar button and status label by its hint, and every menu.
TEST_F(HelpMenuTest, TheWindowsTopicNamesEveryButtonAndMenu) {
    // Topic of context 10, the page the tests above expect as window.html.
    const QString text = PagePlainText(TopicOfContext(10)->page);
    QStringList hints;
    // Tooltips are trimmed so stray spaces do not spoil the match.
    for (QToolButton* b : window->findChildren<QToolButton*>()) hints << b->toolTip().trimmed();
    hints << window->Label1->toolTip() << window->Label2->toolTip();
    // Added by hand next to the hints read from the widgets.
    hints << "Выключить перенос строк";
    for (const QString& hint : hints) {
        // Buttons without a tooltip are not required to be named.
        if (hint.isEmpty()) continue;
        EXPECT_TRUE(text.contains(hint)) << hint.toStdString();
    }
    for (QAction* a : window->menuBar()->actions())
        EXPECT_TRUE(text.contains(a->text())) << a->text().toStdString();
}

// Runs `check` on the modal window once it is up, then closes it with OK.
template <typename Check>
void WhenModal(Check check) {
    // Zero-delay timer: it fires once the modal loop of the About window is running. OK is clicked
    // after the check so that the modal call returns.
    QTimer::singleShot(0, [check] {
        auto* about = qobject_cast<TfmAboutForm*>(QApplication::activeModalWidget());
        if (!about) return;
        check(*about);
        about->OKButton->click();
    });
}

TEST_F(HelpMenuTest, AboutIsModalCentredAndMadeOnce) {
    // A known size and position make the centring check meaningful.
    window->resize(700, 400);
    window->move(100, 100);
    ASSERT_TRUE(window->N36->isEnabled());
    bool shown = false;
    WhenModal([&](TfmAboutForm& about) {
        shown = true;
        EXPECT_EQ(about.windowTitle(), "О программе \"Quorvane\"");
        EXPECT_EQ(about.Version->text(), "1.40");
        EXPECT_EQ(about.ProductName->text(), "Quorvane");
        EXPECT_EQ(about.Copyright->text(), program_info::Copyright());
        EXPECT_EQ(about.parentWidget(), window.get());
        // Centred, but for the frame, which a window gets only once it is shown.
        const QPoint off = about.frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(std::abs(off.x()), 2);
        EXPECT_LE(std::abs(off.y()), 2);
    });
    window->N36->trigger();
    EXPECT_TRUE(shown) << "no modal About window";
    // The form outlives its first showing. The second opening, through N36Click, must show the
    // very same object, so shown stays true only when the addresses match.
    TfmAboutForm* first = window->AboutForm();
    ASSERT_NE(first, nullptr);
    shown = false;
    WhenModal([&](TfmAboutForm& about) { shown = &about == first; });
    window->N36Click();
    EXPECT_TRUE(shown) << "a second About window";
}

TEST_F(HelpMenuTest, F1InTheAboutWindowOpensItsTopic) {
    QString page;
    WhenModal([&](TfmAboutForm& about) {
        // F1 is sent to the OK button; it must open the About topic without pressing OK or closing
        // the window.
        QTest::keyClick(about.OKButton, Qt::Key_F1);
        page = HelpPage();
        EXPECT_TRUE(about.isVisible()) << "F1 closed the window";
    });
    window->N36Click();
    EXPECT_EQ(page, "about.html");
}

TEST_F(HelpMenuTest, WebPageAndMailGoToTheDesktopsHandlers) {
    // The catcher takes the https and mailto opens in place of the desktop. opened keeps the order
    // of the triggers: web page first, then mail.
    UrlCatcher catcher({"https", "mailto"});
    ASSERT_TRUE(window->WWW1->isEnabled());
    ASSERT_TRUE(window->N18->isEnabled());
    window->WWW1->trigger();
    window->N18->trigger();
    ASSERT_EQ(catcher.opened.size(), 2u);
    EXPECT_EQ(catcher.opened[0], QUrl(program_info::HomePage()));
    const QUrl mail = catcher.opened[1];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), program_info::AuthorMail());
    // The subject is compared after full decoding, so its space is not left percent-encoded.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), "Quorvane 1.40");
    EXPECT_TRUE(dialogs.shown.empty()); // nothing is reported
}

} // namespace
