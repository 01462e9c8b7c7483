#include "fake_dialogs.h"
#include "support/private_home.h"

#include "richedit/trichedit.h"
#include "view/dialogs.h"
#include "view/font_dialog.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs `answer` on the font box as soon as it is up (the box is modal).
void WhenTheFontBoxShows(std::function<void(FontDialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* box = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no font box";
            return;
        }
        answer(*box);
    });
}

const TFontAttributes kCourier{"Courier New", 9, MakeTColor(192, 192, 192), 204, 0};
const TFontAttributes kOwnColour{"Liberation Serif", 14, 0x123456, 204, fsItalic | fsStrikeOut};
const TFontAttributes kOtherSpelling{"liberation mono", 11, 0, 0, fsBold | fsUnderline};

// The box starts from the font it is given and OK without a change gives it back exactly,
// whether the system has the face, draws a substitute for it, or spells it otherwise.
TEST(FontDialog, OkWithoutAChangeGivesBackTheFont) {
    QtDialogs dialogs;
    for (const TFontAttributes& font : {kCourier, kOwnColour, kOtherSpelling}) {
        WhenTheFontBoxShows([](FontDialog& box) { box.ok->click(); });
        const std::optional<TFontAttributes> chosen = dialogs.ChooseFont(nullptr, font);
        ASSERT_TRUE(chosen.has_value()) << font.Name.toStdString();
        EXPECT_EQ(*chosen, font) << font.Name.toStdString();
    }
    WhenTheFontBoxShows([](FontDialog& box) { box.cancel->click(); });
    EXPECT_FALSE(dialogs.ChooseFont(nullptr, kCourier).has_value());
}

// What the box shows at the start: the face, style, size, effects and colour of the text.
TEST(FontDialog, StartsFromTheTextsFont) {
    FontDialog courier(kCourier);
    ASSERT_NE(courier.faceList->currentItem(), nullptr);
    EXPECT_EQ(courier.faceList->currentItem()->text(), "Courier New");
    EXPECT_EQ(courier.styleList->currentItem()->text(), "Обычный");
    EXPECT_EQ(courier.sizeBox->currentText(), "9");
    EXPECT_FALSE(courier.strikeOut->isChecked());
    EXPECT_FALSE(courier.underline->isChecked());
    EXPECT_EQ(courier.colorBox->currentText(), "Серебристый");
    if (QFontDatabase::hasFamily("Courier New")) {
        EXPECT_TRUE(courier.substitute->text().isEmpty());
    } else {
        const QString drawn = QFontInfo(courier.sample->font()).family();
        EXPECT_EQ(courier.substitute->text(), "Шрифт «Courier New» не установлен, текст показан "
                                              "шрифтом «" +
                                                  drawn + "».");
    }

    FontDialog own(kOwnColour);
    EXPECT_EQ(own.faceList->currentItem()->text(), "Liberation Serif");
    EXPECT_EQ(own.styleList->currentItem()->text(), "Курсив");
    EXPECT_EQ(own.sizeBox->currentText(), "14");
    EXPECT_TRUE(own.strikeOut->isChecked());
    EXPECT_EQ(own.colorBox->currentText(), "Другой") << "a colour none of the sixteen";
    EXPECT_EQ(own.colorBox->count(), 17);
    EXPECT_EQ(own.Chosen(), kOwnColour);

    FontDialog bold(kOtherSpelling);
    EXPECT_EQ(bold.styleList->currentItem()->text(), "Полужирный");
    EXPECT_TRUE(bold.underline->isChecked());
    EXPECT_EQ(bold.colorBox->currentText(), "Черный");
}

// The box speaks Russian and offers the colour with the other effects.
TEST(FontDialog, RussianWordsAndTheColourAmongTheEffects) {
    FontDialog box(kCourier);
    EXPECT_EQ(box.windowTitle(), "Шрифт");
    auto* effects = qobject_cast<QGroupBox*>(box.strikeOut->parentWidget());
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->title(), "Видоизменение");
    EXPECT_EQ(box.underline->parentWidget(), effects);
    EXPECT_EQ(box.colorBox->parentWidget(), effects);
    EXPECT_EQ(box.strikeOut->text(), "&Зачеркнутый");
    EXPECT_EQ(box.underline->text(), "&Подчеркнутый");
    EXPECT_EQ(box.ok->text(), "OK");
    EXPECT_EQ(box.cancel->text(), "Отмена");
    QStringList styles;
    for (int i = 0; i < box.styleList->count(); ++i) styles << box.styleList->item(i)->text();
    EXPECT_EQ(styles, QStringList({"Обычный", "Курсив", "Полужирный", "Полужирный курсив"}));
    ASSERT_EQ(box.colorBox->count(), 16);
    EXPECT_EQ(box.colorBox->itemText(9), "Красный");
}

// Each change in the box reaches the font given back, and only that change.
TEST(FontDialog, EachChangeIsGivenBack) {
    const struct {
        const char* what;
        std::function<void(FontDialog&)> change;
        std::function<void(TFontAttributes&)> expected;
    } cases[] = {
        {"colour", [](FontDialog& b) { b.colorBox->setCurrentIndex(9); },
         [](TFontAttributes& f) { f.Color = MakeTColor(255, 0, 0); }},
        {"strike-out", [](FontDialog& b) { b.strikeOut->setChecked(true); },
         [](TFontAttributes& f) { f.Style |= fsStrikeOut; }},
        {"underline", [](FontDialog& b) { b.underline->setChecked(true); },
         [](TFontAttributes& f) { f.Style |= fsUnderline; }},
        {"style", [](FontDialog& b) { b.styleList->setCurrentRow(3); },
         [](TFontAttributes& f) { f.Style |= fsBold | fsItalic; }},
        {"size", [](FontDialog& b) { b.sizeBox->setEditText("16"); },
         [](TFontAttributes& f) { f.Size = 16; }},
        {"size cleared", [](FontDialog& b) { b.sizeBox->setEditText(""); },
         [](TFontAttributes&) {}},
        {"face",
         [](FontDialog& b) {
             b.faceList->setCurrentItem(
                 b.faceList->findItems("Liberation Serif", Qt::MatchExactly).value(0));
         },
         [](TFontAttributes& f) { f.Name = "Liberation Serif"; }},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        WhenTheFontBoxShows([&c](FontDialog& box) {
            c.change(box);
            box.ok->click();
        });
        TFontAttributes expected = kCourier;
        c.expected(expected);
        EXPECT_EQ(dialogs.ChooseFont(nullptr, kCourier), std::optional(expected)) << c.what;
    }
}

// The user's way: the text in "Courier New", everything selected, the font box opened with
// Shift+F10 and left with OK. The text keeps its font; it does not turn into whatever face the
// system draws in its place.
TEST(FontDialogInTheWindow, OkWithoutAChangeKeepsTheTextsFont) {
    PrivateHome home;
    QtDialogs dialogs;
    TfmView window(dialogs, {});
    window.show();
    QApplication::processEvents();
    TRichEdit* edit = window.RichEdit1;
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    edit->SelectAll();
    const TFontAttributes before = edit->SelAttributes();
    ASSERT_EQ(before.Name, "Courier New");
    TFontAttributes shown;
    WhenTheFontBoxShows([&shown](FontDialog& box) {
        shown = box.Chosen();
        box.ok->click();
    });
    QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shown, before) << "the box shows the text's font";
    EXPECT_EQ(edit->SelAttributes(), before);
    EXPECT_EQ(edit->Font().Name, "Courier New");
    edit->SetModified(false);
}

} // namespace
