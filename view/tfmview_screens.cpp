// Saved screens: five looks of the window kept in the settings, and the default one.
#include "view/tfmview.h"

#include "richedit/trichedit.h"
#include "settings/store_keys.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"
#include "view/events_pause.h"

#include <QAction>

namespace {
const char* const kValues[] = {"Font", "FColor", "FStyle", "Charset", "Size", "Color", "Window"};

bool ScreenStored(TRegistry& reg, int n) {
    for (const char* base : kValues)
        if (!reg.ValueExists(base + QString::number(n))) return false;
    return true;
}
} // namespace

void TfmView::FillParamDefault() {
    Screens[0] = Screen{"Courier New", "000", 12632256, 9, 204, 10485760, 0};
}

void TfmView::SavedScrRead() {
    for (int n = 0; n < 5; ++n) {
        mmSaved[size_t(n)]->setEnabled(false);
        pmSaved[size_t(n)]->setEnabled(false);
    }
    TRegistry reg;
    if (!reg.OpenKey(store_keys::kScreens, false)) return;
    for (int n = 1; n <= 5; ++n) {
        if (!ScreenStored(reg, n)) continue;
        const QString d = QString::number(n);
        try {
            Screen s;
            s.font = reg.ReadString("Font" + d);
            s.style = reg.ReadString("FStyle" + d);
            s.fcolor = reg.ReadInteger("FColor" + d);
            s.size = reg.ReadInteger("Size" + d);
            s.charset = reg.ReadInteger("Charset" + d);
            s.color = reg.ReadInteger("Color" + d);
            s.window = reg.ReadInteger("Window" + d);
            Screens[size_t(n)] = s;
        } catch (const ERegistryException&) {
            continue; // a value of the wrong type: the screen is not offered
        }
        mmSaved[size_t(n - 1)]->setEnabled(true);
        pmSaved[size_t(n - 1)]->setEnabled(true);
    }
}

void TfmView::SaveScreen(int n) {
    try {
        TRegistry reg;
        if (!reg.OpenKey(store_keys::kScreens, true))
            throw ERegistryException::CannotCreateKey(store_keys::kScreens);
        if (ScreenStored(reg, n) &&
            dialogs_.Message(this,
                             "Здесь есть уже сохраненный ранее экран. Заменить его на текущий ?",
                             MsgKind::Confirmation, mbYes | mbNo) != mbYes)
            return;
        const TFontAttributes font = RichEdit1->Font();
        const QString d = QString::number(n);
        reg.WriteString("Font" + d, font.Name);
        reg.WriteString("FStyle" + d, StyleToStr(font.Style));
        reg.WriteInteger("FColor" + d, int(font.Color));
        reg.WriteInteger("Size" + d, font.Size);
        reg.WriteInteger("Charset" + d, font.Charset);
        reg.WriteInteger("Color" + d, int(RichEdit1->Color()));
        const bool normal =
            !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        reg.WriteInteger("Window" + d, normal ? 1 : 0);
        reg.CloseKey();
    } catch (const ERegistryException& e) {
        Message(e.Message());
    }
}

void TfmView::ChangeScreen(int index) {
    const Screen& s = Screens[size_t(index)];
    ShowRichEdit(false);
    const int start = RichEdit1->SelStart(), length = RichEdit1->SelLength();
    const bool modified = RichEdit1->Modified();
    {
        const EventsPause pause(EventsOn);
        const TRichEdit::EditBlock oneStep(*RichEdit1);
        TFontAttributes font;
        font.Name = s.font;
        font.Style = StrToStyle(s.style);
        font.Color = TColor(s.fcolor);
        font.Size = s.size;
        font.Charset = s.charset;
        RichEdit1->SelectAll();
        RichEdit1->SetSelAttributes(font);
        RichEdit1->SetFont(font);
        RichEdit1->SetColor(TColor(s.color));
        if (s.window == 1) setWindowState(windowState() & ~Qt::WindowMaximized);
        else setWindowState(windowState() | Qt::WindowMaximized);
    }
    RichEdit1->SetModified(modified);
    RichEdit1->SetSelStart(start);
    RichEdit1->SetSelLength(length);
    ShowRichEdit(true);
}
