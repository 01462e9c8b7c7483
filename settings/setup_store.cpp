/*
 * Converts between the store's Options and Pages keys and the dialog's choice structs. Each load
 * starts from defaults (the window's state for appearance, PageChoice's own for pages), overrides
 * only the values present, and clamps numbers into the controls' ranges. Saves open their key for
 * writing, creating it when missing, and throw ERegistryException when they cannot.
 */
#include "settings/setup_store.h"

#include "settings/settings_schema.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"

#include <algorithm>

namespace {

// A present value counts as on only when it is exactly 1, so 2 or -1 read as off; a missing one
// takes `missing`.
bool IsOne(const std::optional<int>& value, bool missing) { return value ? *value == 1 : missing; }

// The true argument creates the key when it is missing; a refusal becomes an exception for the
// dialog to report.
void OpenForWriting(TRegistry& reg, const QString& key) {
    if (!reg.OpenKey(key, true)) throw ERegistryException::CannotCreateKey(key);
}

} // namespace

AppearanceChoice LoadAppearanceChoice(const WindowLook& window) {
    AppearanceChoice c;
    c.code = window.code;
    c.window = window.normalWindow ? 1 : 0;
    c.wrap = window.wrapDown;
    c.kbdPara = window.kbdPara;
    c.pdos = window.pdos;
    c.alignButtons = true;
    TRegistry reg;
    // With no Options key every field keeps the window's value and the alignment buttons stay
    // shown.
    if (!reg.OpenKey(options::key, false)) return c;
    // A code page outside the six goes to the nearest end of the group.
    if (const auto code = ReadIfPresent(reg, options::RusCode)) c.code = std::clamp(*code, 0, 5);
    // Any stored value other than 1 selects full screen.
    if (const auto mode = ReadIfPresent(reg, options::Window)) c.window = *mode == 1 ? 1 : 0;
    c.wrap = IsOne(ReadIfPresent(reg, options::Wrap), c.wrap);
    c.kbdPara = IsOne(ReadIfPresent(reg, options::KbdPara), c.kbdPara);
    c.pdos = IsOne(ReadIfPresent(reg, options::PDos), c.pdos);
    // The fallback is true here whatever the window shows.
    c.alignButtons = IsOne(ReadIfPresent(reg, options::AButt), true);
    return c;
}

PageChoice LoadPageChoice() {
    PageChoice c;
    TRegistry reg;
    // With no Pages key every field keeps PageChoice's defaults.
    if (!reg.OpenKey(pages::key, false)) return c;
    c.printN = IsOne(ReadIfPresent(reg, pages::PrintN), true);
    c.firstPageN = IsOne(ReadIfPresent(reg, pages::FirstPageN), false);
    if (const auto begin = ReadIfPresent(reg, pages::BeginN))
        c.beginN = std::clamp(*begin, kFirstPageMin, kFirstPageMax);
    if (const auto position = ReadIfPresent(reg, pages::Position))
        c.position = *position == 0 ? 0 : 1; // printing puts anything but 0 at the bottom
    // E.g. a stored 7 becomes 2 (right).
    if (const auto allign = ReadIfPresent(reg, pages::Allign)) c.allign = std::clamp(*allign, 0, 2);
    c.topBorder = IsOne(ReadIfPresent(reg, pages::TopBorder), false);
    c.bottomBorder = IsOne(ReadIfPresent(reg, pages::BottomBorder), false);
    c.leftBorder = IsOne(ReadIfPresent(reg, pages::LeftBorder), false);
    c.rightBorder = IsOne(ReadIfPresent(reg, pages::RightBorder), false);
    c.blackWhite = IsOne(ReadIfPresent(reg, pages::BlackWhite), false);
    return c;
}

void SaveAppearance(const WindowLook& window, const AppearanceChoice& choice,
                    const AppearanceWritten& written) {
    TRegistry reg;
    OpenForWriting(reg, options::key);
    Write(reg, options::Font, window.font.Name);
    Write(reg, options::Size, window.font.Size);
    Write(reg, options::Charset, window.font.Charset);
    Write(reg, options::FColor, int(window.font.Color));
    Write(reg, options::FStyle, StyleToStr(window.font.Style));
    Write(reg, options::Color, int(window.background));
    Write(reg, options::RusCode, choice.code);
    Write(reg, options::Window, choice.window);
    Write(reg, options::Wrap, choice.wrap ? 1 : 0);
    Write(reg, options::KbdPara, choice.kbdPara ? 1 : 0);
    // Each callback follows its own write, so the window never shows a switch the store has not
    // taken.
    if (written.kbdPara) written.kbdPara(choice.kbdPara);
    Write(reg, options::PDos, choice.pdos ? 1 : 0);
    if (written.pdos) written.pdos(choice.pdos);
    Write(reg, options::AButt, choice.alignButtons ? 1 : 0);
    if (written.alignButtons) written.alignButtons(choice.alignButtons);
    const IntegerValue* placement[] = {&options::Top, &options::Left, &options::Width,
                                       &options::Height};
    // If any one of the four placement values is missing, all four are rewritten with their
    // defaults; e.g. Top present but Width missing also resets Top.
    if (std::any_of(std::begin(placement), std::end(placement),
                    [&](const IntegerValue* v) { return !reg.ValueExists(v->name); }))
        for (const IntegerValue* v : placement) Write(reg, *v, v->byDefault);
    // The recent files were kept here once; they live under Files now.
    for (int n = 1; n <= 5; ++n) {
        reg.DeleteValue(files::Name(n).name);
        reg.DeleteValue(files::Code(n).name);
    }
    reg.CloseKey();
}

void ClearAppearance() {
    TRegistry reg;
    // A missing key, or one that will not open, leaves nothing to clear and raises no error;
    // checking KeyExists first keeps the open from creating Options.
    if (!reg.KeyExists(options::key) || !reg.OpenKey(options::key, false)) return;
    for (const QString& name :
         {options::Font.name, options::Size.name, options::Charset.name, options::FColor.name,
          options::FStyle.name, options::Color.name, options::RusCode.name, options::Window.name})
        reg.DeleteValue(name);
    reg.CloseKey();
}

void SavePageChoice(const PageChoice& c) {
    TRegistry reg;
    // All ten values are written on every save, whatever was stored before.
    OpenForWriting(reg, pages::key);
    Write(reg, pages::PrintN, c.printN ? 1 : 0);
    Write(reg, pages::FirstPageN, c.firstPageN ? 1 : 0);
    Write(reg, pages::BeginN, c.beginN);
    Write(reg, pages::Position, c.position);
    Write(reg, pages::Allign, c.allign);
    Write(reg, pages::TopBorder, c.topBorder ? 1 : 0);
    Write(reg, pages::BottomBorder, c.bottomBorder ? 1 : 0);
    Write(reg, pages::LeftBorder, c.leftBorder ? 1 : 0);
    Write(reg, pages::RightBorder, c.rightBorder ? 1 : 0);
    Write(reg, pages::BlackWhite, c.blackWhite ? 1 : 0);
    reg.CloseKey();
}
