#pragma once

#include "print/page_setup_request.h"

class QWidget;

// The page setup window shown for real: modal to the application, centred across the screen
// at a third of the free height.
class QtPageSetupDialog : public TPageSetupDialog {
public:
    explicit QtPageSetupDialog(QWidget* owner = nullptr) : owner_(owner) {}
    std::optional<TPageSetupChoice> Run(const TPageSetupRequest& request) override;

private:
    QWidget* owner_;
};
