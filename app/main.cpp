// Program entry: the application in Russian and its one document window.
#include "view/dialogs.h"
#include "view/russian_language.h"
#include "view/tfmview.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    const RussianLanguage russian;

    QtDialogs dialogs;
    TfmView window(dialogs, QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
