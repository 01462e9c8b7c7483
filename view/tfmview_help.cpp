// The "Помощь" menu: help contents, the About window, the maker's web page, mail to the author;
// the help topics of the window's menus, commands and dialogs, and F1.
#include "view/tfmview.h"

#include "about/about_form.h"
#include "about/program_info.h"
#include "help/help_context.h"
#include "help/help_key.h"
#include "help/help_window.h"
#include "richedit/trichedit.h"
#include "view/find_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <QUrlQuery>

namespace {
// The help context numbers of the help file: each opens its own topic.
enum Topic : int {
    kWindow = 10,
    kAbout = 40,
    kFile = 60,
    kCodePages = 70,
    kEditing = 80,
    kMarks = 90,
    kSearch = 100,
    kParagraph = 110,
    kAppearance = 120,
    kPrinting = 130,
};
} // namespace

void TfmView::ConnectHelp() {
    SetHelpContext(this, kWindow);
    SetHelpContext(RichEdit1, kWindow);
    auto topic = [](int context, std::initializer_list<QObject*> objects) {
        for (QObject* o : objects) {
            SetHelpContext(o, context);
            // A submenu's own line in the menu above it opens the same topic.
            if (auto* menu = qobject_cast<QMenu*>(o)) SetHelpContext(menu->menuAction(), context);
        }
    };
    // "Новое окно", "Закрыть окно" and "Выход" have no topic of their own: F1 on them opens
    // the "Файл" menu's.
    topic(kFile, {N8, N9, N11, meOpenW, N19, N12});
    topic(kPrinting, {N5, mPreview, N13});
    topic(kCodePages, {N33, mDos, mWin, mKoi, mMac, mIso, mRtf, mInsF});
    topic(kEditing, {mBack, mCut, mCopy, mIns, mCutStr, N16, N1, N4, N7, mpDelStr});
    topic(kSearch, {N21, N23, N22, N32});
    topic(kMarks, {N24, N25});
    topic(kParagraph, {N45, N47, N48, N49, N50});
    topic(kAppearance, {N27, N28, meColor, meFont, N29, meDefault, N44});
    for (QAction* a : mmSaved) SetHelpContext(a, kAppearance);
    for (size_t n = 0; n + 1 < pmSaved.size(); ++n) SetHelpContext(pmSaved[n], kAppearance);

    connect(N35, &QAction::triggered, this, &TfmView::N35Click);
    connect(N36, &QAction::triggered, this, &TfmView::N36Click);
    connect(WWW1, &QAction::triggered, this, &TfmView::WWW1Click);
    connect(N18, &QAction::triggered, this, &TfmView::N18Click);
    helpKey_ = std::make_unique<HelpKey>(this, [this](QWidget* target) {
        const int context = HelpContextFor(target);
        // An open menu closes, as it does when any command is chosen.
        while (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->hide();
        ShowHelp(context);
    });
}

// The open menu's command, else the dialog or control in hand, else the window.
int TfmView::HelpContextFor(QWidget* target) const {
    int context = 0;
    if (auto* menu = qobject_cast<QMenu*>(target)) {
        context = HelpContextOfMenu(menu);
    } else if (target) {
        const QWidget* window = target->window();
        if (window == findDialog_.get() || window == replaceDialog_.get()) return kSearch;
        context = HelpContextOfWidget(target);
    }
    return context ? context : kWindow;
}

void TfmView::ShowHelp(int context) {
    if (!helpWindow_) {
        // A window of its own, not the document window's child: it stays usable while a modal
        // dialog of the document window is open, and never keeps the program running.
        helpWindow_ = std::make_unique<HelpWindow>();
        helpWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    helpWindow_->ShowContext(context);
}

HelpWindow* TfmView::Help() const { return helpWindow_.get(); }

void TfmView::N35Click() { ShowHelp(kWindow); }

void TfmView::AboutOk() {
    if (aboutForm_) return;
    aboutForm_ = std::make_unique<TfmAboutForm>(this);
    // Modal to the document window only, so that F1 in it opens a help window one can use.
    aboutForm_->setWindowModality(Qt::WindowModal);
    SetHelpContext(aboutForm_.get(), kAbout);
}

TfmAboutForm* TfmView::AboutForm() const { return aboutForm_.get(); }

void TfmView::N36Click() {
    AboutOk();
    CenterForm(aboutForm_.get(), this);
    aboutForm_->exec();
}

// Both hand the address to the desktop and return at once; nothing is reported.
void TfmView::WWW1Click() { QDesktopServices::openUrl(QUrl(program_info::HomePage())); }

void TfmView::N18Click() {
    QUrl mail("mailto:" + program_info::AuthorMail());
    QUrlQuery subject;
    subject.addQueryItem("subject", program_info::ProductName() + " " + program_info::Version());
    mail.setQuery(subject);
    QDesktopServices::openUrl(mail);
}
