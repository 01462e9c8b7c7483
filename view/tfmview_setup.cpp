// The settings dialog: made once, shown modally over the window, and what it asks of it.
#include "view/tfmview.h"

#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/setup/setup_host.h"
#include "settings/setup/tfmsetup.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QToolButton>

namespace {

// The document window as the settings dialog sees it; its boxes go through the window's seam.
class WindowSetupHost : public SetupHost {
public:
    WindowSetupHost(TfmView& window, Dialogs& dialogs) : window_(window), dialogs_(dialogs) {}

    QWidget* Window() override { return &window_; }
    WindowLook Look() override {
        WindowLook look;
        look.font = window_.RichEdit1->Font();
        look.background = window_.RichEdit1->Color();
        look.code = window_.Doc().CurrentCode;
        look.normalWindow = !(window_.windowState() &
                              (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        look.wrapDown = window_.sbWrap->isChecked();
        look.kbdPara = window_.KbdPara;
        look.pdos = window_.Doc().PDos;
        return look;
    }
    void SetKbdPara(bool on) override { window_.KbdPara = on; }
    void SetPDos(bool on) override { window_.Doc().PDos = on; }
    void ShowAlignButtons(bool show) override { window_.ShowAlignButtons(show); }
    void ApplyStoredLook() override { window_.FormInterface(); }
    bool PageSetup() override { return window_.PageSetupCommand && window_.PageSetupCommand(); }

    void Inform(QWidget* over, const QString& text) override {
        dialogs_.Message(over, text, MsgKind::Information, mbOK);
    }
    void Error(QWidget* over, const QString& text) override {
        dialogs_.Message(over, text, MsgKind::Error, mbOK);
    }
    bool Confirm(QWidget* over, const QString& text) override {
        return dialogs_.Message(over, text, MsgKind::Confirmation, mbYes | mbNo) == mbYes;
    }
    std::optional<QString> InputText(QWidget* parent, const QString& caption,
                                     const QString& prompt) override {
        if (window_.InputQuery) return window_.InputQuery(caption, prompt);
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

private:
    TfmView& window_;
    Dialogs& dialogs_;
};

} // namespace

TfmSetup* TfmView::SetupOk() {
    if (!setup_) {
        setupHost_ = std::make_unique<WindowSetupHost>(*this, dialogs_);
        setup_ =
            std::make_unique<TfmSetup>(*setupHost_, QCoreApplication::applicationFilePath(), this);
    }
    return setup_.get();
}

void TfmView::sbNastrClick() {
    TfmSetup* setup = SetupOk();
    CenterForm(setup, this);
    setup->exec();
}

void TfmView::N29Click() { sbNastrClick(); }
