#include "view/dialogs.h"

#include "codepage/display_name.h"
#include "codepage/sysbib.h"
#include "platform/file_by_name.h"
#include "platform/file_name.h"
#include "richedit/qt_colors.h"
#include "view/file_listing.h"
#include "view/font_dialog.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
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
// Qt's file dialog over our listing, which also shows the files whose names are not UTF-8;
// choosing one of those (or typing the name it is shown by) gives the file by its bytes.
class ByteNameFileDialog : public QFileDialog {
public:
    ByteNameFileDialog(QWidget* parent, const FileDialogRequest& request,
                       QFileDialog::AcceptMode mode)
        : QFileDialog(parent, request.title, request.directory), opening_(mode == AcceptOpen) {
        setAcceptMode(mode);
        // Any file, also for opening: Qt's own check would find no file of such a name; the
        // check is done in accept() below instead.
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite); // the window asks in its own words
        // Qt's own dialog, in Russian throughout: its words from the translation, its listing
        // from ours (the dialog owns the listing).
        setOption(QFileDialog::DontUseNativeDialog);
        listing_ = new RussianFileListing(this);
        setProxyModel(listing_);
        // A chosen file of ours goes into the name field, as Qt does for its own rows.
        if (auto* view = findChild<QAbstractItemView*>("listView"))
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
                if (const auto file = SelectedAddedFile())
                    if (auto* edit = findChild<QLineEdit*>("fileNameEdit"))
                        edit->setText(DisplayName(LastPartOf(*file)));
            });
        for (auto* view : findChildren<QAbstractItemView*>())
            connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
                if (listing_->AddedFile(index)) accept();
            });
    }

    const QString& Chosen() const { return chosen_; }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() != 1) return QFileDialog::accept();
        if (const auto added = SelectedAddedFile()) return Choose(*added);
        const QString typed = files.first();
        const FileStatus status = StatusOf(typed);
        if (!status.exists) {
            // The name as our listing shows a file whose name is not UTF-8.
            if (const auto added =
                    listing_->AddedFileShownAs(DirectoryOf(typed), LastPartOf(typed)))
                return Choose(*added);
            if (opening_) {
                QMessageBox::warning(this, windowTitle(),
                                     QCoreApplication::translate(
                                         "QFileDialog", "%1\nFile not found.\nPlease verify the "
                                                        "correct file name was given.")
                                         .arg(LastPartOf(typed)));
                return;
            }
        }
        if (status.directory) return QFileDialog::accept(); // goes into the folder
        Choose(typed);
    }

private:
    std::optional<QString> SelectedAddedFile() const {
        const auto* view = findChild<QAbstractItemView*>("listView");
        if (!view || !view->selectionModel()) return std::nullopt;
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        if (rows.size() != 1) return std::nullopt;
        return listing_->AddedFile(rows.first());
    }
    void Choose(const QString& file) {
        chosen_ = file;
        QDialog::accept();
    }

    bool opening_;
    RussianFileListing* listing_;
    QString chosen_;
};

std::optional<FileChoice> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
    ByteNameFileDialog dialog(parent, request, mode);
    dialog.setNameFilters(request.filters);
    if (request.filterIndex >= 1 && request.filterIndex <= request.filters.size())
        dialog.selectNameFilter(request.filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty()) dialog.selectFile(DisplayName(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return std::nullopt;
    return FileChoice{dialog.Chosen(),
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
