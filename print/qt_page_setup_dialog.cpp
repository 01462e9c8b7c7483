/*
 * Runs PageSetupForm modally, placed by CenterDialog on the primary screen, and returns the choice
 * only when the form is accepted.
 */
#include "print/qt_page_setup_dialog.h"

#include "print/page_setup_dialog.h"

#include <QGuiApplication>
#include <QScreen>

std::optional<TPageSetupChoice> QtPageSetupDialog::Run(const TPageSetupRequest& request) {
    PageSetupForm form(request, owner_);
    form.setWindowModality(Qt::ApplicationModal);
    // The layout is sized first so the frame size used for centring is the final one.
    form.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(CenterDialog(form.frameGeometry().size(), screen->size()));
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Choice();
}
