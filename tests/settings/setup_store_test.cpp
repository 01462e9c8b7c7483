/*
 * Tests how window appearance and page settings are loaded from the store and saved back.
 * LoadAppearanceChoice takes each value missing from the Options key from the current WindowLook,
 * and LoadPageChoice falls back on PageChoice's defaults. SaveAppearance writes the look in a
 * fixed order, reports three switches through the AppearanceWritten callbacks, and writes a
 * default placement unless all four placement values are present. ClearAppearance deletes only the
 * font, colour, code and mode values.
 */
#include "classes_store.h"
#include "support/private_home.h"

#include "settings/setup_store.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class SetupStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    void PutIntegers(const QString& key, const std::map<QString, int>& values) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        for (const auto& [name, value] : values) reg.WriteInteger(name, value);
        reg.CloseKey();
    }
    QString UserFile() const {
        QFile f(home.filePath("config/quorvane/user.reg"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    PrivateHome home;
};

// Builds a WindowLook from the five fields the tests vary and leaves the rest at their defaults.
WindowLook Look(int code, bool normal, bool wrap, bool kbd, bool pdos) {
    WindowLook look;
    look.code = code;
    look.normalWindow = normal;
    look.wrapDown = wrap;
    look.kbdPara = kbd;
    look.pdos = pdos;
    return look;
}

TEST_F(SetupStoreTest, AppearanceFallsBackValueByValueOnTheWindow) {
    const WindowLook window = Look(3, true, true, true, true);
    EXPECT_EQ(LoadAppearanceChoice(window), (AppearanceChoice{3, 1, true, true, true, true}))
        << "no Options key: everything from the window";

    struct Case {
        const char* what;
        std::map<QString, int> stored;
        AppearanceChoice want;
    };
    // A switch is on only when it is stored as exactly 1. A Window value other than 1 gives mode
    // 0, and a RusCode outside the six valid codes gives code 5.
    const Case cases[] = {
        {"switches stored as 0",
         {{"Wrap", 0}, {"KbdPara", 0}, {"PDos", 0}, {"AButt", 0}},
         {3, 1, false, false, false, false}},
        {"a switch is on only as 1", {{"Wrap", 2}, {"AButt", 2}}, {3, 1, false, true, true, false}},
        {"code and view mode", {{"RusCode", 5}, {"Window", 0}}, {5, 0, true, true, true, true}},
        {"any mode but 1 is full screen", {{"Window", 7}}, {3, 0, true, true, true, true}},
        {"a code page outside the six", {{"RusCode", 9}}, {5, 1, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Options key is deleted before each case so that no value carries over from the case
        // before.
        TRegistry().DeleteKey(options::key);
        PutIntegers(options::key, c.stored);
        EXPECT_EQ(LoadAppearanceChoice(window), c.want);
    }
}

TEST_F(SetupStoreTest, PagesFallBackOnTheDialogsDefaults) {
    EXPECT_EQ(LoadPageChoice(), PageChoice{}) << "no Pages key";
    // The defaults are spelled out here, so any change to them shows up in this test.
    EXPECT_EQ(PageChoice{}, (PageChoice{true, false, 1, 1, 1, false, false, false, false, false}));
    PutIntegers(pages::key, {{"PrintN", 2},
                             {"FirstPageN", 1},
                             {"BeginN", 0},
                             {"Position", 5},
                             {"Allign", 2},
                             {"LeftBorder", 1},
                             {"BlackWhite", 1}});
    EXPECT_EQ(LoadPageChoice(), (PageChoice{false, true, 1, 1, 2, false, false, true, false, true}))
        << "PrintN 2 shows numbering off; a start below 1 shows 1";
}

TEST_F(SetupStoreTest, AWrongTypeIsTheStoresError) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(pages::key, true));
    // A string stored where an integer is expected makes LoadPageChoice throw rather than fall
    // back.
    reg.WriteString("BeginN", "7");
    reg.CloseKey();
    try {
        LoadPageChoice();
        ADD_FAILURE() << "read without an error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Недопустимый тип даты для 'BeginN'");
    }
}

TEST_F(SetupStoreTest, SaveWritesTheLookInOrderAndTheDefaultPlacement) {
    PutIntegers(options::key, {{"Top", 10}, {"Width", 400}, {"File1Kod", 2}, {"File6Kod", 1}});
    PutUserString(options::key, "File3", "/old/list");
    WindowLook window = Look(2, false, false, false, false);
    window.font = {"Liberation Mono", 12, 0x000080, 204, fsBold | fsUnderline};
    window.background = 0xFFFFFF;
    std::vector<QString> calls;
    AppearanceWritten written;
    written.kbdPara = [&](bool on) { calls.push_back(on ? "kbd on" : "kbd off"); };
    written.pdos = [&](bool on) { calls.push_back(on ? "pdos on" : "pdos off"); };
    written.alignButtons = [&](bool on) { calls.push_back(on ? "buttons on" : "buttons off"); };
    // The choice is code 4, full screen, wrap and kbd on, and pdos and buttons off. Each callback
    // is called once, in the order kbd, pdos, buttons.
    SaveAppearance(window, {4, 0, true, true, false, false}, written);
    EXPECT_EQ(calls, (std::vector<QString>{"kbd on", "pdos off", "buttons off"}));

    const QStringList names = UserValueNames(options::key);
    // Font values come before the code, mode and switches, which come before the appended Left and
    // Height. Top and Width keep their place. File1Kod and File3 are no longer present after the
    // save, but File6Kod stays.
    EXPECT_EQ(names, QStringList({"File6Kod", "Top", "Width", "Font", "Size", "Charset", "FColor",
                                  "FStyle", "Color", "RusCode", "Window", "Wrap", "KbdPara", "PDos",
                                  "AButt", "Left", "Height"}));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(options::key, false));
    EXPECT_EQ(reg.ReadString("Font"), "Liberation Mono");
    EXPECT_EQ(reg.ReadInteger("Size"), 12);
    EXPECT_EQ(reg.ReadInteger("FColor"), 0x80);
    // The bold and underline style is stored as the string "101".
    EXPECT_EQ(reg.ReadString("FStyle"), "101");
    EXPECT_EQ(reg.ReadInteger("Color"), 0xFFFFFF);
    EXPECT_EQ(reg.ReadInteger("RusCode"), 4);
    EXPECT_EQ(reg.ReadInteger("Window"), 0);
    EXPECT_EQ(reg.ReadInteger("AButt"), 0);
    // One of the four was missing: all four are written anew.
    EXPECT_EQ(reg.ReadInteger("Top"), 3);
    EXPECT_EQ(reg.ReadInteger("Left"), 3);
    EXPECT_EQ(reg.ReadInteger("Width"), 681);
    EXPECT_EQ(reg.ReadInteger("Height"), 321);
    EXPECT_TRUE(UserFile().contains("\"FStyle\"=\"101\"")) << UserFile().toStdString();
}

TEST_F(SetupStoreTest, ACompletePlacementStays) {
    // With all four placement values present, SaveAppearance rewrites none of them.
    PutIntegers(options::key, {{"Top", 10}, {"Left", 20}, {"Width", 400}, {"Height", 300}});
    SaveAppearance(WindowLook{}, AppearanceChoice{});
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(options::key, false));
    EXPECT_EQ(reg.ReadInteger("Left"), 20);
    EXPECT_EQ(reg.ReadInteger("Height"), 300);
}

TEST_F(SetupStoreTest, ClearDeletesTheEightLookValuesOnly) {
    ClearAppearance(); // no Options: nothing to do, and no key made
    EXPECT_FALSE(TRegistry().KeyExists(options::key));
    SaveAppearance(WindowLook{}, AppearanceChoice{});
    ClearAppearance();
    // The four switches and the placement stay; the other eight look values are deleted.
    EXPECT_EQ(UserValueNames(options::key),
              QStringList({"Wrap", "KbdPara", "PDos", "AButt", "Top", "Left", "Width", "Height"}));
}

TEST_F(SetupStoreTest, PagesAreWrittenWhole) {
    // Every field is written, including those that are false or 0, and a start number of 100000000
    // reads back unchanged.
    SavePageChoice({false, true, 100000000, 0, 2, true, false, true, false, true});
    EXPECT_EQ(UserValueNames(pages::key),
              QStringList({"PrintN", "FirstPageN", "BeginN", "Position", "Allign", "TopBorder",
                           "BottomBorder", "LeftBorder", "RightBorder", "BlackWhite"}));
    EXPECT_EQ(LoadPageChoice(),
              (PageChoice{false, true, 100000000, 0, 2, true, false, true, false, true}));
}

} // namespace
