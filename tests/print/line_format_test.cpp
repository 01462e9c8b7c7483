// The column format of header and footer lines, the macros and the fitting of a text.
#include "print/column_format.h"
#include "print/fit_text.h"
#include "print/macros.h"
#include "print/printer_errors.h"

#include <gtest/gtest.h>

namespace {

const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(SplitColumns, CutsAtEveryBar) {
    const struct {
        QString text;
        QStringList segments;
    } cases[] = {
        {"", {""}},
        {"^160", {"^160"}},
        {"<50|>60", {"<50", ">60"}},
        {"a|b|c", {"a", "b", "c"}},
        {"|x|", {"", "x", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitColumns(c.text), c.segments) << c.text.toStdString();
}

TEST(ParseColumnSpec, ReadsAlignmentAndWidth) {
    const struct {
        QString format;
        double byDefault;
        TColumnAlignment alignment;
        double width;
    } cases[] = {
        {"^160", 0, TColumnAlignment::Centre, 160},
        {"<50", 0, TColumnAlignment::Left, 50},
        {">60", 0, TColumnAlignment::Right, 60},
        {">10", 0, TColumnAlignment::Right, 10},
        {"160", 0, TColumnAlignment::Left, 160}, // no alignment character
        {"", 0, TColumnAlignment::Left, 0},      // empty: the default width
        {"", 12.5, TColumnAlignment::Left, 12.5},
        {"^", 7, TColumnAlignment::Centre, 7},
        {">", 0, TColumnAlignment::Right, 0},
        {"<", 3, TColumnAlignment::Left, 3},
        {"^abc", 9, TColumnAlignment::Centre, 9},       // letters: the default
        {"x20", 4, TColumnAlignment::Left, 4},          // all of it is the width
        {"^160,5", 0, TColumnAlignment::Centre, 160.5}, // the Russian separator
        {"^160.5", 8, TColumnAlignment::Centre, 8},     // a point does not read
    };
    for (const auto& c : cases) {
        const TColumnSpec column = ParseColumnSpec(c.format, c.byDefault, kRussian);
        EXPECT_EQ(column.alignment, c.alignment) << c.format.toStdString();
        EXPECT_DOUBLE_EQ(column.width, c.width) << c.format.toStdString();
    }
}

TEST(ParseColumnSpec, ReadsWithTheSeparatorOfTheLocaleGiven) {
    EXPECT_DOUBLE_EQ(ParseColumnSpec("^160.5", 8, kEnglish).width, 160.5);
    EXPECT_DOUBLE_EQ(ParseColumnSpec("^160,5", 8, kEnglish).width, 8);
    EXPECT_DOUBLE_EQ(ParseColumnSpec("^", 2.25, kRussian).width, 2.25);
}

TEST(ReplaceMacro, ReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceMacro("{$PAGE}", "7", "с. {$PAGE} из {$PAGE}"), "с. 7 из 7");
    EXPECT_EQ(ReplaceMacro("{$PAGE}", "7", "без макросов"), "без макросов");
    // A value that holds the macro would never end: the text stays.
    EXPECT_EQ(ReplaceMacro("{$TITLE}", "а {$TITLE}", "{$TITLE}"), "{$TITLE}");
    // Replacing starts again from the beginning: a value may complete a macro before it,
    // which is then replaced as well.
    EXPECT_EQ(ReplaceMacro("{$X}", "$X}", "{{$X}"), "$X}");
}

TEST(ExpandMacros, ReplacesTheFiveMacrosInOrder) {
    TMacroValues values;
    values.line = 12;
    values.page = 3;
    values.title = "Отчет.txt";
    values.now = QDateTime(QDate(2024, 3, 9), QTime(7, 5, 4));
    values.locale = kRussian;
    EXPECT_EQ(ExpandMacros("{$LINE}/{$PAGE} {$TITLE}", values), "12/3 Отчет.txt");
    EXPECT_EQ(ExpandMacros("{$DATE}", values),
              kRussian.toString(QDate(2024, 3, 9), QLocale::ShortFormat));
    EXPECT_EQ(ExpandMacros("{$DATE}", values), "09.03.2024");
    EXPECT_EQ(ExpandMacros("{$TIME}", values), "07:05:04");
    EXPECT_EQ(ExpandMacros("{$page} {$PAGE", values), "{$page} {$PAGE"); // names are exact
    // A title that holds "{$TITLE}" leaves the macro where it was.
    values.title = "копия {$TITLE}";
    EXPECT_EQ(ExpandMacros("{$TITLE}", values), "{$TITLE}");
    // The title comes last: macros inside it are not replaced.
    values.title = "{$PAGE}";
    EXPECT_EQ(ExpandMacros("{$TITLE}", values), "{$PAGE}");
}

TEST(LongTimeFormat, HasNoTimeZone) {
    EXPECT_FALSE(LongTimeFormat(kRussian).contains('t'));
    EXPECT_TRUE(LongTimeFormat(kRussian).contains("ss"));
    EXPECT_FALSE(LongTimeFormat(kEnglish).contains('t'));
}

// Ten pixels a character, counting the measurements.
struct Measure {
    int calls = 0;
    int operator()(const QString& text) {
        ++calls;
        return int(text.size()) * 10;
    }
};

TEST(FitText, KeepsTheLongestFittingBeginning) {
    const struct {
        QString text;
        int width;
        QString fitted;
    } cases[] = {
        {"", 5, ""},
        {"abc", 30, "abc"},
        {"abc", 100, "abc"},
        {"abc", 25, "ab"},
        {"abc", 20, "ab"},
        {"abc", 5, "a"}, // even the first character is wider: the first character
        {"abc", 0, "a"},
        {"Страница", 45, "Стра"},
        {"абвгдежзийклмноп", 119, "абвгдежзийк"},
    };
    for (const auto& c : cases) {
        Measure measure;
        EXPECT_EQ(FitText(c.text, c.width, std::ref(measure)), c.fitted)
            << c.text.toStdString() << " " << c.width;
    }
}

TEST(FitText, MeasuresAFittingTextOnceAndALongOneLogarithmically) {
    Measure fits;
    FitText(QString(1000, 'x'), 10000, std::ref(fits));
    EXPECT_EQ(fits.calls, 1);
    Measure cut;
    EXPECT_EQ(FitText(QString(1000, 'x'), 2345, std::ref(cut)), QString(234, 'x'));
    EXPECT_LE(cut.calls, 12);
}

TEST(FitText, AnUnmeasurableTextStaysWhole) {
    const auto failing = [](const QString&) -> int { throw EPrinter("нет принтера"); };
    EXPECT_EQ(FitText("Заголовок", 1, failing), "Заголовок");
}

} // namespace
