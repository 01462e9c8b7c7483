// Program entry: the application in Russian and its one document window.
#include "about/program_info.h"
#include "about/program_pictures.h"
#include "platform/file_name.h"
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
    // What Qt left of the command line once it took its own options; a file name is kept as
    // the bytes it is (QApplication::arguments() would lose those that are not UTF-8).
    TfmView window(dialogs, ArgumentsFromBytes(argc, argv));
    window.show();
    return app.exec();
}
