#pragma once

#include "settings/setup_store.h"

#include <QString>

#include <optional>

class QWidget;

// What the settings dialog needs of its document window: the look it saves, the switches it
// sets, the page setup, and the window's message boxes (centred over `over`).
class SetupHost {
public:
    virtual ~SetupHost() = default;

    virtual QWidget* Window() = 0;
    virtual WindowLook Look() = 0;
    virtual void SetKbdPara(bool on) = 0;
    virtual void SetPDos(bool on) = 0;
    virtual void ShowAlignButtons(bool show) = 0;
    virtual void ApplyStoredLook() = 0; // the stored appearance applied again
    virtual bool PageSetup() = 0;       // false: no printer to set up

    virtual void Inform(QWidget* over, const QString& text) = 0;
    virtual void Error(QWidget* over, const QString& text) = 0;
    virtual bool Confirm(QWidget* over, const QString& text) = 0; // Yes/No; true for Yes
    // An input box; nothing for Cancel.
    virtual std::optional<QString> InputText(QWidget* parent, const QString& caption,
                                             const QString& prompt) = 0;
};
