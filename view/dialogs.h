#pragma once

#include "core/font_attributes.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Every question, message box and file dialog of the window goes through this seam, so that
// tests answer them and read what was shown.
enum class MsgKind { Error, Information, Confirmation, Warning };

enum MsgButton : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbSaveAs = 16,
};
using MsgButtons = int;

struct FileChoice {
    QString fileName;
    int filterIndex = 1; // 1-based, as the filters are listed
};

struct FileDialogRequest {
    QString title;
    QString directory;
    QString fileName;
    QStringList filters; // "Все файлы (*.*)" …
    int filterIndex = 1;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box centred over `over`; returns the button chosen (mbCancel for the close box).
    virtual MsgButton Message(QWidget* over, const QString& text, MsgKind kind,
                              MsgButtons buttons) = 0;
    virtual std::optional<FileChoice> OpenFile(QWidget* parent,
                                               const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> SaveFile(QWidget* parent,
                                               const FileDialogRequest& request) = 0;
    virtual std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) = 0;
    virtual std::optional<TFontAttributes> ChooseFont(QWidget* parent,
                                                      const TFontAttributes& initial) = 0;
    // A question whose answers are named by its buttons, left to right; Enter takes the first,
    // Esc and the close box the last. Returns the index of the button chosen.
    virtual int Choose(QWidget* over, const QString& text, MsgKind kind,
                       const QStringList& buttons) = 0;
};

// The real dialogs, in Russian.
class QtDialogs : public Dialogs {
public:
    MsgButton Message(QWidget* over, const QString& text, MsgKind kind,
                      MsgButtons buttons) override;
    std::optional<FileChoice> OpenFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FileChoice> SaveFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) override;
    std::optional<TFontAttributes> ChooseFont(QWidget* parent,
                                              const TFontAttributes& initial) override;
    int Choose(QWidget* over, const QString& text, MsgKind kind,
               const QStringList& buttons) override; // choice_box.cpp
};

// A modal box over `over`, centred on it (CenterForm): Russian title and buttons, in the order
// Yes, No, OK, Cancel, Save as; Enter answers OK or else Yes, Esc Cancel, else No, else OK.
MsgButton MsgDlgCentered(const QString& text, MsgKind kind, MsgButtons buttons, QWidget* over);

// Moves `window` to stand centred over `over`.
void CenterForm(QWidget* window, QWidget* over);

// The title of a box of that kind: "Ошибка", "Информация", "Подтверждение", "Предупреждение".
QString MsgTitle(MsgKind kind);
