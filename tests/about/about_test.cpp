// The version block of this build, its lookup, and the About window reading it.
#include "about/about_form.h"
#include "about/program_info.h"
#include "about/program_pictures.h"
#include "about/version_block.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The string-table prefix for the translation pair {0x0419, 0x04E3}. TableName builds the same
// name from that pair, as LookupFindsOnlyWhatIsThere checks.
const QString kRussian = "\\StringFileInfo\\041904E3\\";

TEST(VersionBlock, ThisBuildCarriesTheRussian1251Table) {
    const VersionBlock& block = ProgramVersionBlock();
    const struct {
        QString key;
        QString value;
    } cases[] = {
        {"ProductVersion", "1.40"}, {"ProductName", "Quorvane"}, {"FileVersion", "1.40.45.249"},
        {"InternalName", "Korvex"}, {"LegalTrademarks", ""},     {"Comments", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> value = QueryVersionValue(block, kRussian + c.key);
        // The ASSERT stops this case before the comparison, so a key whose expected text is empty
        // must still be present in the table.
        ASSERT_TRUE(value.has_value()) << c.key.toStdString();
        EXPECT_EQ(*value, c.value) << c.key.toStdString();
    }
    const QString notice = QueryVersionValue(block, kRussian + "LegalCopyright").value_or("");
    EXPECT_TRUE(notice.contains("Brenmoor") && notice.contains("2000")) << notice.toStdString();
    EXPECT_FALSE(QueryVersionValue(block, kRussian + "FileDescription").value_or("").isEmpty());
    EXPECT_FALSE(QueryVersionValue(block, kRussian + "CompanyName").value_or("").isEmpty());
    // The Translation value is the hex name of the string table, in the same form that TableName
    // produces.
    EXPECT_EQ(QueryVersionValue(block, "\\VarFileInfo\\Translation"), QString("041904E3"));
}

// Each version-block text is compared with its program_info constant, so the two sources cannot
// drift apart.
TEST(VersionBlock, TheProgramSaysTheSameEverywhere) {
    const VersionBlock& block = ProgramVersionBlock();
    EXPECT_EQ(QueryVersionValue(block, kRussian + "ProductVersion"), program_info::Version());
    EXPECT_EQ(QueryVersionValue(block, kRussian + "ProductName"), program_info::ProductName());
    EXPECT_EQ(QueryVersionValue(block, kRussian + "FileVersion"), program_info::FileVersion());
    EXPECT_EQ(QueryVersionValue(block, kRussian + "LegalCopyright"), program_info::Copyright());
    // The file version must be the product version followed by more dotted parts. With "1.40", the
    // file version must begin with "1.40.".
    EXPECT_TRUE(program_info::FileVersion().startsWith(program_info::Version() + "."));
    EXPECT_TRUE(program_info::HomePage().startsWith("https://"));
    EXPECT_TRUE(program_info::AuthorMail().contains('@'));
}

TEST(VersionBlock, LookupFindsOnlyWhatIsThere) {
    // A hand-built block with one translation and one table, so the lookup is checked apart from
    // this build's data.
    VersionBlock block;
    block.translations = {{0x0409, 0x04B0}};
    block.stringTables["040904B0"] = {{"ProductName", "Other"}};
    // The cases show the matching rules: letter case is ignored, the path must start with a
    // backslash from the root, a trailing backslash finds nothing, and a table's path alone is not
    // a value.
    const struct {
        const char* path;
        std::optional<QString> found;
    } cases[] = {
        {"\\StringFileInfo\\040904B0\\ProductName", QString("Other")},
        {"\\stringfileinfo\\040904b0\\productname", QString("Other")}, // any letter case
        {"\\StringFileInfo\\041904E3\\ProductName", std::nullopt},     // no Russian table
        {"\\StringFileInfo\\040904B0\\ProductVersion", std::nullopt},  // no such key
        {"\\StringFileInfo\\040904B0", std::nullopt},                  // a table, not a value
        {"StringFileInfo\\040904B0\\ProductName", std::nullopt},       // not from the root
        {"\\StringFileInfo\\040904B0\\ProductName\\", std::nullopt},
        {"\\VarFileInfo\\Translation", QString("040904B0")},
        {"", std::nullopt},
    };
    // EXPECT_EQ compares optionals, so finding something where nothing is expected fails as well.
    for (const auto& c : cases) EXPECT_EQ(QueryVersionValue(block, c.path), c.found) << c.path;
    EXPECT_EQ(TableName({0x0419, 0x04E3}), "041904E3");
    // An empty block has no translations, so even the Translation path finds nothing.
    EXPECT_EQ(QueryVersionValue(VersionBlock{}, "\\VarFileInfo\\Translation"), std::nullopt);
}

// What the window shows after its creation.
struct Shown {
    // date is the text of Label3, the label placed after the version.
    QString name, version, date, copyright, comments;
};
Shown ShownBy(const TfmAboutForm& form) {
    return {form.ProductName->text(), form.Version->text(), form.Label3->text(),
            form.Copyright->text(), form.Comments->text()};
}

// Built with no reader given, the window must show this build's texts and its fixed design labels
// and sizes.
TEST(AboutWindow, ShowsTheThreeTextsOfThisBuild) {
    TfmAboutForm form;
    const Shown shown = ShownBy(form);
    EXPECT_EQ(shown.name, "Quorvane");
    EXPECT_EQ(shown.version, "1.40");
    EXPECT_EQ(shown.date, "( 11.02.2000  )");
    EXPECT_EQ(shown.copyright, program_info::Copyright());
    EXPECT_EQ(shown.comments, "");
    EXPECT_EQ(form.windowTitle(), "О программе \"Quorvane\"");
    EXPECT_EQ(form.Label2->text(), "Программа");
    EXPECT_EQ(form.Label1->text(), "Версия :");
    EXPECT_EQ(form.size(), QSize(430, 215));
    EXPECT_EQ(form.OKButton->width(), 100);
    // The date follows the version on its line; no text runs into the icon or out of the
    // panel, and the texts begin right of the picture.
    EXPECT_GE(form.Label3->x(), form.Version->x() + form.Version->width());
    // An equal y puts the date on the same line as the version.
    EXPECT_EQ(form.Label3->y(), form.Version->y());
    // Every label on the panel except the two pictures must miss both pictures and lie wholly
    // inside the panel.
    for (const QLabel* l : form.Panel->findChildren<QLabel*>()) {
        if (l == form.imIco || l == form.ProgramIcon) continue;
        const std::string name = l->objectName().toStdString();
        EXPECT_FALSE(l->geometry().intersects(form.imIco->geometry())) << name;
        EXPECT_FALSE(l->geometry().intersects(form.ProgramIcon->geometry())) << name;
        EXPECT_TRUE(form.Panel->rect().contains(l->geometry())) << name;
    }
    EXPECT_EQ(form.imIco->size(), QSize(48, 48));
    EXPECT_FALSE(form.imIco->pixmap().isNull());
    EXPECT_FALSE(form.ProgramIcon->pixmap().isNull());
}

// With only a table under another translation, or with no block at all, none of the three texts is
// replaced. Each keeps its design text, and for the version that text is "1".
TEST(AboutWindow, WithoutTheRussianTableKeepsTheDesignTexts) {
    VersionBlock english;
    english.translations = {{0x0409, 0x04E4}};
    english.stringTables["040904E4"] = {
        {"ProductVersion", "9.99"}, {"ProductName", "Other"}, {"LegalCopyright", "(c) Other"}};
    const struct {
        const char* what;
        std::optional<VersionBlock> block;
    } cases[] = {{"another language only", english}, {"no version information", std::nullopt}};
    for (const auto& c : cases) {
        // The lambda supplies the block that the form reads, or none.
        TfmAboutForm form(nullptr, [&] { return c.block; });
        const Shown shown = ShownBy(form);
        EXPECT_EQ(shown.name, "Quorvane") << c.what;
        EXPECT_EQ(shown.version, "1") << c.what;
        EXPECT_EQ(shown.copyright, "Copyright") << c.what;
    }
}

TEST(AboutWindow, EachTextMissingFromTheTableKeepsItsOwnDesignText) {
    VersionBlock partial;
    // This block has no translations, only a table under the expected name, and it holds just
    // ProductVersion. So only Version changes.
    partial.stringTables["041904E3"] = {{"ProductVersion", "2.00"}};
    TfmAboutForm form(nullptr, [&] { return std::optional<VersionBlock>(partial); });
    EXPECT_EQ(form.Version->text(), "2.00");
    EXPECT_EQ(form.ProductName->text(), "Quorvane");
    EXPECT_EQ(form.Copyright->text(), "Copyright");
}

// Opens the window modally and closes it with OK once it is up; what it showed meanwhile.
Shown OpenAndClose(TfmAboutForm& form) {
    Shown seen;
    bool closed = false;
    // The single-shot timer fires inside exec()'s event loop. If the active modal widget is not a
    // TfmAboutForm, the lambda returns, closed stays false, and the expectation below reports it.
    QTimer::singleShot(0, &form, [&] {
        auto* modal = qobject_cast<TfmAboutForm*>(QApplication::activeModalWidget());
        if (!modal) return;
        seen = ShownBy(*modal);
        modal->OKButton->click();
        closed = true;
    });
    const int result = form.exec();
    EXPECT_TRUE(closed) << "the window was not modal";
    // Clicking OK must end exec() with Accepted.
    EXPECT_EQ(result, QDialog::Accepted);
    return seen;
}

TEST(AboutWindow, ASecondOpeningReadsNothingAgain) {
    // reads counts calls of the reader.
    int reads = 0;
    VersionBlock block;
    block.stringTables["041904E3"] = {
        {"ProductVersion", "1.40"}, {"ProductName", "Quorvane"}, {"LegalCopyright", "(c) Me"}};
    TfmAboutForm form(nullptr, [&] {
        ++reads;
        return std::optional<VersionBlock>(block);
    });
    // The reader captures block by reference, so any read after this line would return "7.00".
    // first.version being "1.40" shows that the single read happened when the form was built.
    block.stringTables["041904E3"]["ProductVersion"] = "7.00"; // a later read would see this
    const Shown first = OpenAndClose(form);
    const Shown second = OpenAndClose(form);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(first.version, "1.40");
    EXPECT_EQ(second.version, "1.40");
    EXPECT_EQ(second.copyright, "(c) Me");
}

TEST(ProgramPictures, EveryIconSizeIsBuiltIn) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // Each size must come out at exactly that size at scale 1.0, with an opaque pixel at its
    // centre.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QPixmap p = icon.pixmap(QSize(size, size), 1.0);
        EXPECT_EQ(p.size(), QSize(size, size)) << size;
        // Drawn, not empty: the middle of the icon is opaque.
        EXPECT_EQ(p.toImage().pixelColor(size / 2, size / 2).alpha(), 255) << size;
    }
    // At a device pixel ratio of 2.0, the 125×129 picture has 250×258 pixels.
    const QPixmap picture = AboutPicture(QSize(125, 129), 2.0);
    EXPECT_EQ(picture.size(), QSize(250, 258));
}

} // namespace
