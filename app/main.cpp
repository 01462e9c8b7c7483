// Program entry: the Russian Qt dialogs and one text control showing the file named on the
// command line, read in the MS-DOS code page.
#include "codepage/tconv.h"
#include "richedit/stream_error.h"
#include "richedit/trichedit.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QTranslator qtRussian;
    if (qtRussian.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtRussian);

    TConvState state;
    TRichEdit editor;
    editor.StreamConverter = TConv::Factory(state);
    editor.setWindowTitle("Ввод текста");
    editor.resize(800, 600);

    QStringList words = QApplication::arguments().mid(1);
    if (!words.isEmpty()) {
        QFile file(words.join(' '));
        if (file.open(QIODevice::ReadOnly)) {
            try {
                editor.LoadFromStream(file);
                editor.setWindowTitle("Файл " + file.fileName());
            } catch (const EStreamError&) {
            }
        }
    }
    editor.show();
    return app.exec();
}
