/*
 * Loads and stores the saved screens of the Screens key through TRegistry, one set of seven values
 * per slot, with names ending in the slot's digit. The constructor fills index 0 from the schema
 * defaults. Read fills slots 1 to 5 from the store and reports which ones were complete. IsStored
 * and Store open the key themselves, so they need no SavedScreens object.
 */
#include "settings/saved_screens.h"

#include "settings/settings_schema.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"

namespace {

// A slot counts when all seven names exist, whatever their types; the types are tested later by
// the reads in Read.
bool AllValuesThere(TRegistry& reg, int n) {
    for (const QString& name :
         {screens::Font(n).name, screens::FColor(n).name, screens::FStyle(n).name,
          screens::Charset(n).name, screens::Size(n).name, screens::Color(n).name,
          screens::Window(n).name})
        if (!reg.ValueExists(name)) return false;
    return true;
}

} // namespace

SavedScreens::SavedScreens() {
    // The default screen: Courier New 9 pt silver on dark blue, maximised.
    SavedScreen& d = screens_[0];
    d.font.Name = screens::Font(0).byDefault;
    d.font.Style = StrToStyle(screens::FStyle(0).byDefault);
    d.font.Color = TColor(screens::FColor(0).byDefault);
    d.font.Size = screens::Size(0).byDefault;
    d.font.Charset = screens::Charset(0).byDefault;
    d.background = TColor(screens::Color(0).byDefault);
    // Window 1 means a normal window; the default 0 leaves the default screen maximised.
    d.normalWindow = screens::Window(0).byDefault == 1;
}

std::array<bool, SavedScreens::kSlots + 1> SavedScreens::Read() {
    // Index 0 stays false, because the default screen is never read from the store.
    std::array<bool, kSlots + 1> offered{};
    TRegistry reg;
    // Opened with false, so the key is never created here; without the key, no slot is offered.
    if (!reg.OpenKey(screens::key, false)) return offered;
    for (int n = 1; n <= kSlots; ++n) {
        // An incomplete slot keeps whatever screens_ held for it before.
        if (!AllValuesThere(reg, n)) continue;
        try {
            SavedScreen s;
            s.font.Name = reg.ReadString(screens::Font(n).name);
            s.font.Style = StrToStyle(reg.ReadString(screens::FStyle(n).name));
            s.font.Color = TColor(reg.ReadInteger(screens::FColor(n).name));
            s.font.Size = reg.ReadInteger(screens::Size(n).name);
            s.font.Charset = reg.ReadInteger(screens::Charset(n).name);
            s.background = TColor(reg.ReadInteger(screens::Color(n).name));
            s.normalWindow = reg.ReadInteger(screens::Window(n).name) == 1;
            // Assigned only after all seven reads succeed, so a read that throws leaves the slot
            // as it was.
            screens_[size_t(n)] = s;
        } catch (const ERegistryException&) {
            continue; // a value of the wrong type: the screen is not offered
        }
        offered[size_t(n)] = true;
    }
    return offered;
}

bool SavedScreens::IsStored(int n) {
    TRegistry reg;
    return reg.OpenKey(screens::key, false) && AllValuesThere(reg, n);
}

void SavedScreens::Store(int n, const SavedScreen& screen) {
    TRegistry reg;
    // The key is created when missing; the seven values are then written and the key closed after
    // the last one.
    if (!reg.OpenKey(screens::key, true)) throw ERegistryException::CannotCreateKey(screens::key);
    Write(reg, screens::Font(n), screen.font.Name);
    Write(reg, screens::FStyle(n), StyleToStr(screen.font.Style));
    Write(reg, screens::FColor(n), int(screen.font.Color));
    Write(reg, screens::Size(n), screen.font.Size);
    Write(reg, screens::Charset(n), screen.font.Charset);
    Write(reg, screens::Color(n), int(screen.background));
    Write(reg, screens::Window(n), screen.normalWindow ? 1 : 0);
    reg.CloseKey();
}
