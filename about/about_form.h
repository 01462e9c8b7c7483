#pragma once

#include "about/about_box.h"
#include "about/version_block.h"

#include <functional>
#include <optional>

// Where the About window takes the program's version information from: the running program's
// own block, or nothing when it has none.
using VersionReader = std::function<std::optional<VersionBlock>()>;

// The program's About window: its picture and icon, "Программа Quorvane", the version with the
// build date, and the notice, the texts read once from the version block's Russian 1251 table.
class TfmAboutForm : public TAboutBox {
    Q_OBJECT
public:
    explicit TfmAboutForm(QWidget* parent = nullptr, const VersionReader& read = ReadOwnVersion);

    // The version block of this build.
    static std::optional<VersionBlock> ReadOwnVersion();

    QLabel* Label1 = nullptr; // "Версия :"
    QLabel* Label2 = nullptr; // "Программа"
    QLabel* Label3 = nullptr; // the build date
    QLabel* imIco = nullptr;  // the program's icon

private:
    void FormCreate(const VersionReader& read);
    void PlaceLabels();
};
