/*
 * Builds the fixed-size About dialog by hand: a raised bevelled frame holding an empty picture
 * label and four labels with placeholder texts, and below it a default OK button that closes the
 * dialog through accept. Every widget is a child of the dialog or its panel, so Qt deletes them
 * with it. Derived windows reach them through the public pointers and restyle or move them after
 * this constructor.
 */
#include "about/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    setFixedSize(298, 213);

    Panel = new QFrame(this);
    Panel->setObjectName("Panel1");
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    Panel->setLineWidth(2);
    Panel->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(8, 8, 65, 57);

    // The helper parents each label to Panel, so every rectangle given here is in panel
    // coordinates, not dialog ones.
    auto label = [this](const char* name, const QString& text, QRect at) {
        auto* l = new QLabel(text, Panel);
        l->setObjectName(name);
        l->setGeometry(at);
        return l;
    };
    ProductName = label("ProductName", "Product Name", {88, 16, 180, 16});
    Version = label("Version", "Version", {88, 40, 180, 16});
    Copyright = label("Copyright", "Copyright", {8, 80, 265, 16});
    Comments = label("Comments", "Comments", {8, 104, 265, 41});
    // Word wrap lets a long comment break inside the 265-pixel width instead of being cut off.
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(111, 178, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
