#pragma once

#include <QLocale>
#include <QTranslator>

// The program speaks Russian whatever language the system speaks: Qt's own words (the standard
// dialogs, the context menus of fields) from its Russian translation, and Russian as the
// default locale, which names file types, numbers and dates in Russian. Lives as long as the
// application; gone, it puts back what was before.
class RussianLanguage {
public:
    RussianLanguage();
    ~RussianLanguage();
    RussianLanguage(const RussianLanguage&) = delete;
    RussianLanguage& operator=(const RussianLanguage&) = delete;

    // Whether Qt's Russian translation was found and installed.
    bool Translated() const { return installed_; }

private:
    QTranslator qtRussian_;
    QLocale previous_;
    bool installed_ = false;
};
