// Program entry: the application in Russian and its one document window.
#include "about/program_info.h"
#include "about/program_pictures.h"
#include "view/dialogs.h"
#include "view/russian_language.h"
#include "view/tfmview.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    const RussianLanguage russian;
    QApplication::setApplicationVersion(program_info::Version());
    // The desktop finds the program's entry and icon by this name.
    QApplication::setDesktopFileName(program_info::DesktopName());
    QApplication::setWindowIcon(ProgramIcon());

    QtDialogs dialogs;
    TfmView window(dialogs, QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
