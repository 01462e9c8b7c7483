#include "about/about_form.h"

#include "about/program_info.h"
#include "about/program_pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// The table the window reads: Russian, code page 1251.
const QString kRussianTable = "\\StringFileInfo\\041904E3\\";
constexpr int kTextLeft = 145; // where the texts begin, right of the picture
} // namespace

std::optional<VersionBlock> TfmAboutForm::ReadOwnVersion() { return ProgramVersionBlock(); }

TfmAboutForm::TfmAboutForm(QWidget* parent, const VersionReader& read) : TAboutBox(parent) {
    setObjectName("fmAboutForm");
    setWindowTitle("О программе \"Quorvane\"");
    setFixedSize(430, 215);
    Panel->setGeometry(8, 8, 415, 159);

    QFont font("MS Sans Serif");
    font.setPixelSize(13);
    QFont bold = font;
    bold.setBold(true);
    for (QLabel* l : Panel->findChildren<QLabel*>()) l->setFont(bold);

    ProgramIcon->setGeometry(10, 15, 125, 129);
    ProgramIcon->setPixmap(AboutPicture(QSize(125, 129), devicePixelRatioF()));
    ProgramIcon->setAttribute(Qt::WA_TranslucentBackground);

    auto label = [this, &bold](const char* name, const QString& text) {
        auto* l = new QLabel(text, Panel);
        l->setObjectName(name);
        l->setFont(bold);
        return l;
    };
    Label2 = label("Label2", "Программа");
    Label1 = label("Label1", "Версия :");
    Label3 = label("Label3", "( 11.02.2000  )");
    ProductName->setText("Quorvane");
    Version->setText("1");
    QPalette black = Version->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Version->setPalette(black);
    Comments->clear();
    Comments->setFont(font);

    imIco = new QLabel(Panel);
    imIco->setObjectName("imIco");
    imIco->setGeometry(Panel->width() - 48 - 10, 10, 48, 48);
    imIco->setScaledContents(true);
    imIco->setPixmap(ProgramIcon48(devicePixelRatioF()));

    OKButton->setGeometry((width() - 100) / 2, 178, 100, 27);

    FormCreate(read);
    PlaceLabels();
}

// Once per window: the three texts from the Russian 1251 table; what is not there keeps its
// design text, and a program without version information shows them all.
void TfmAboutForm::FormCreate(const VersionReader& read) {
    const std::optional<VersionBlock> block = read();
    if (!block) return;
    Comments->clear();
    if (auto v = QueryVersionValue(*block, kRussianTable + "ProductVersion")) Version->setText(*v);
    if (auto v = QueryVersionValue(*block, kRussianTable + "ProductName")) ProductName->setText(*v);
    if (auto v = QueryVersionValue(*block, kRussianTable + "LegalCopyright"))
        Copyright->setText(*v);
}

// "Программа" and the name on the first line, "Версия :", the version and the date on the
// next, the notice below; each text follows the one before it.
void TfmAboutForm::PlaceLabels() {
    auto place = [](QLabel* l, int x, int y) {
        l->adjustSize();
        l->move(x, y);
        return x + l->width();
    };
    const int valueLeft =
        kTextLeft + qMax(Label2->sizeHint().width(), Label1->sizeHint().width()) + 8;
    // The version line runs under the icon, so that the date has the panel's whole width.
    place(Label2, kTextLeft, 26);
    place(ProductName, valueLeft, 26);
    place(Label1, kTextLeft, 66);
    const int afterVersion = place(Version, valueLeft, 66);
    place(Label3, afterVersion + 8, 66);
    Copyright->setGeometry(kTextLeft, 96, Panel->width() - kTextLeft - 10, 32);
    Copyright->setWordWrap(true);
    Copyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setGeometry(kTextLeft, 128, Panel->width() - kTextLeft - 10, 24);
}
