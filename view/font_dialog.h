#pragma once

#include "core/font_attributes.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The font box: face, style and size, and the effects strike-out, underline and colour, with
// a sample. It starts from the font it is given, under that font's own name even when the
// system draws it with a substitute ("Courier New" drawn as Liberation Mono), and gives back
// exactly that font when nothing was changed. The character set travels through unchanged.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const TFontAttributes& initial, QWidget* parent = nullptr);

    // The font as the box shows it now.
    TFontAttributes Chosen() const;

    // The colours the box offers, with their names: the sixteen standard ones.
    struct NamedColor {
        const char* name;
        TColor color;
    };
    static const std::array<NamedColor, 16>& StandardColors();

    QListWidget* faceList = nullptr;
    QListWidget* styleList = nullptr;
    QComboBox* sizeBox = nullptr;
    QCheckBox* strikeOut = nullptr;
    QCheckBox* underline = nullptr;
    QComboBox* colorBox = nullptr;
    QLabel* sample = nullptr;
    QLabel* substitute = nullptr; // which face the system draws when the named one is missing
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    void FillFaces();
    void FillColors();
    void ShowSample();

    TFontAttributes initial_;
};
