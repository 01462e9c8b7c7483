// Saved screens: five looks of the window kept in the settings, and the default one.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "settings/tregistry.h"
#include "view/events_pause.h"

#include <QAction>

// Resets Screens to a value-initialized SavedScreens; FormCreate calls it, so the slots start
// empty until the Параметры menu first reads the settings.
void TfmView::FillParamDefault() { Screens = SavedScreens(); }

void TfmView::SavedScrRead() {
    const auto offered = Screens.Read();
    for (int n = 1; n <= SavedScreens::kSlots; ++n) {
        // Slots are numbered from 1, and menu item n-1 shows slot n in both the main menu and the
        // popup menu; element 0 of offered is not read here, since screen 0 is the default one.
        mmSaved[size_t(n - 1)]->setEnabled(offered[size_t(n)]);
        pmSaved[size_t(n - 1)]->setEnabled(offered[size_t(n)]);
    }
}

void TfmView::SaveScreen(int n) {
    try {
        // A slot that already holds a screen is overwritten only after a Yes answer; any other
        // answer leaves the stored screen as it was.
        if (SavedScreens::IsStored(n) &&
            dialogs_.Message(this,
                             "Здесь есть уже сохраненный ранее экран. Заменить его на текущий ?",
                             MsgKind::Confirmation, mbYes | mbNo) != mbYes)
            return;
        SavedScreen screen;
        screen.font = RichEdit1->Font();
        screen.background = RichEdit1->Color();
        // The screen counts as normal only when the window is neither maximized, minimized nor
        // full screen.
        screen.normalWindow =
            !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        SavedScreens::Store(n, screen);
    } catch (const ERegistryException& e) {
        Message(e.Message());
    }
}

// Index 0 is the default screen (meDefault, N44), and 1 to 5 are the saved slots.
void TfmView::ChangeScreen(int index) {
    const SavedScreen& s = Screens.Screen(index);
    ShowRichEdit(false);
    // Selecting all and restyling would move the selection and set the modified flag, so both are
    // saved here and put back after the block.
    const int start = RichEdit1->SelStart(), length = RichEdit1->SelLength();
    const bool modified = RichEdit1->Modified();
    {
        // The pause and the edit block both end at the closing brace, before the selection and the
        // modified flag are restored.
        const EventsPause pause(EventsOn);
        const TRichEdit::EditBlock oneStep(*RichEdit1);
        RichEdit1->SelectAll();
        RichEdit1->SetSelAttributes(s.font);
        RichEdit1->SetFont(s.font);
        RichEdit1->SetColor(s.background);
        // Only the maximized bit is switched; a minimized or full-screen bit stays as it was.
        if (s.normalWindow) setWindowState(windowState() & ~Qt::WindowMaximized);
        else setWindowState(windowState() | Qt::WindowMaximized);
    }
    RichEdit1->SetModified(modified);
    RichEdit1->SetSelStart(start);
    RichEdit1->SetSelLength(length);
    ShowRichEdit(true);
}
