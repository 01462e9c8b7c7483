#include "view/dialogs.h"

#include "codepage/sysbib.h"
#include "richedit/qt_colors.h"
#include "view/file_listing.h"
#include "view/font_dialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString MsgTitle(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error: return "Ошибка";
    case MsgKind::Information: return "Информация";
    case MsgKind::Confirmation: return "Подтверждение";
    case MsgKind::Warning: return "Предупреждение";
    }
    return {};
}

void CenterForm(QWidget* window, QWidget* over) {
    if (window && over)
        window->move(CenteredPosition(window->frameGeometry(), over->frameGeometry()));
}

MsgButton QtDialogs::Message(QWidget* over, const QString& text, MsgKind kind, MsgButtons buttons) {
    return MsgDlgCentered(text, kind, buttons, over);
}

namespace {
// A message box takes its final size only as it shows; it is centred then, over its window.
class CenteredMessageBox : public QMessageBox {
public:
    explicit CenteredMessageBox(QWidget* over) : QMessageBox(over), over_(over) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CenterForm(this, over_);
    }

private:
    QWidget* over_;
};
} // namespace

MsgButton MsgDlgCentered(const QString& text, MsgKind kind, MsgButtons buttons, QWidget* over) {
    CenteredMessageBox box(over);
    box.setWindowTitle(MsgTitle(kind));
    box.setText(text);
    box.setIcon(kind == MsgKind::Error          ? QMessageBox::Critical
                : kind == MsgKind::Information  ? QMessageBox::Information
                : kind == MsgKind::Confirmation ? QMessageBox::Question
                                                : QMessageBox::Warning);
    // Left to right: Yes, No, OK, Cancel, Save as.
    const struct {
        MsgButton button;
        const char* caption;
    } order[] = {{mbYes, "&Да"},
                 {mbNo, "&Нет"},
                 {mbOK, "OK"},
                 {mbCancel, "Отказ"},
                 {mbSaveAs, "&Сохранить как"}};
    std::map<QAbstractButton*, MsgButton> answers;
    QPushButton* defaultButton = nullptr;
    QPushButton* escapeButton = nullptr;
    for (const auto& b : order) {
        if (!(buttons & b.button)) continue;
        QPushButton* push = box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole);
        answers[push] = b.button;
        if (b.button == mbOK || (b.button == mbYes && !(buttons & mbOK))) defaultButton = push;
        if (b.button == mbCancel || (b.button == mbNo && !(buttons & mbCancel)) ||
            (b.button == mbOK && !(buttons & (mbCancel | mbNo))))
            escapeButton = push;
    }
    if (defaultButton) box.setDefaultButton(defaultButton);
    if (escapeButton) box.setEscapeButton(escapeButton);
    box.exec();
    const auto it = answers.find(box.clickedButton());
    return it == answers.end() ? mbCancel : it->second;
}

namespace {
std::optional<FileChoice> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.directory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the window asks in its own words
    // Qt's own dialog, in Russian throughout: its words from the translation, its listing
    // from ours (the dialog owns the listing).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new RussianFileListing(&dialog));
    dialog.setNameFilters(request.filters);
    if (request.filterIndex >= 1 && request.filterIndex <= request.filters.size())
        dialog.selectNameFilter(request.filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FileChoice{dialog.selectedFiles().first(),
                      int(request.filters.indexOf(dialog.selectedNameFilter())) + 1};
}
} // namespace

std::optional<FileChoice> QtDialogs::OpenFile(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<TColor> QtDialogs::ChooseColor(QWidget* parent, TColor initial) {
    const QColor chosen = QColorDialog::getColor(ColorFromTColor(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return TColorFromColor(chosen);
}

std::optional<TFontAttributes> QtDialogs::ChooseFont(QWidget* parent,
                                                     const TFontAttributes& initial) {
    FontDialog dialog(initial, parent);
    dialog.adjustSize();
    CenterForm(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}
