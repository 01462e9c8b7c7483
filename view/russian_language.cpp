/*
 * Makes Russian the default locale and installs Qt's Russian translation if it loads; the
 * destructor reverses both.
 */
#include "view/russian_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

RussianLanguage::RussianLanguage() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (qtRussian_.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed_ = QCoreApplication::installTranslator(&qtRussian_);
}

RussianLanguage::~RussianLanguage() {
    if (installed_) QCoreApplication::removeTranslator(&qtRussian_);
    // previous_ was built before the constructor body changed the default.
    QLocale::setDefault(previous_);
}
