// The settings dialog: made once, shown modally over the window, and what it asks of it.
#include "view/tfmview.h"

#include "document/document_session.h"
#include "help/help_context.h"
#include "richedit/trichedit.h"
#include "settings/setup/setup_host.h"
#include "settings/setup/tfmsetup.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QTabWidget>
#include <QToolButton>

#include <iterator>

namespace {

// The help topics of the dialog's tabs, in tab order: "Внешний вид", "Типы файлов",
// "Печать текста".
constexpr int kTabTopics[] = {140, 150, 160};

// F1 on a control opens its tab's topic; on the tab bar or the dialog itself, the topic of
// the tab in front.
void GiveHelpContexts(TfmSetup& setup) {
    QTabWidget* tabs = setup.PageControl1;
    for (int i = 0; i < tabs->count() && i < int(std::size(kTabTopics)); ++i)
        SetHelpContext(tabs->widget(i), kTabTopics[i]);
    auto inFront = [&setup, tabs](int index) {
        const int context =
            index >= 0 && index < int(std::size(kTabTopics)) ? kTabTopics[index] : kTabTopics[0];
        SetHelpContext(tabs, context);
        SetHelpContext(&setup, context);
    };
    QObject::connect(tabs, &QTabWidget::currentChanged, &setup, inFront);
    inFront(tabs->currentIndex());
}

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
        // Modal to the document window only, so that F1 in it opens a help window one can use.
        setup_->setWindowModality(Qt::WindowModal);
        GiveHelpContexts(*setup_);
    }
    return setup_.get();
}

void TfmView::sbNastrClick() {
    TfmSetup* setup = SetupOk();
    CenterForm(setup, this);
    setup->exec();
}

void TfmView::N29Click() { sbNastrClick(); }
