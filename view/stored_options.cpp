/*
 * Supplies the built-in appearance and reads the stored options over it. The values are read in a
 * fixed order inside one try block, so the first missing or mistyped value stops the reading.
 * Values read before that point keep what was stored, the rest keep their defaults, and failed is
 * set.
 */
#include "view/stored_options.h"

#include "settings/store_keys.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"

Appearance DefaultAppearance() {
    Appearance a;
    a.fontName = QStringLiteral("Courier New");
    a.font.Name = QStringLiteral("Courier New");
    a.font.Size = 9;
    a.font.Color = MakeTColor(192, 192, 192);
    a.font.Charset = kRussianCharset;
    a.font.Style = 0;
    a.background = MakeTColor(0, 0, 160);
    a.code = 0;
    a.windowed = false;
    return a;
}

StoredOptions ReadStoredOptions() {
    StoredOptions result;
    TRegistry reg;
    // With no options key, keyExists stays false and the appearance is left as StoredOptions
    // starts it, without DefaultAppearance.
    if (!reg.KeyExists(store_keys::kOptions) || !reg.OpenKey(store_keys::kOptions, false))
        return result;
    result.keyExists = true;
    Appearance& a = result.appearance;
    a = DefaultAppearance();
    try {
        const QString font = reg.ReadString("Font");
        // An empty stored name means no font name, and the font keeps Courier New.
        a.fontName = font.isEmpty() ? std::nullopt : std::optional<QString>(font);
        if (a.fontName) a.font.Name = *a.fontName;
        a.font.Size = reg.ReadInteger("Size");
        a.font.Charset = reg.ReadInteger("Charset");
        a.background = TColor(reg.ReadInteger("Color"));
        a.font.Color = TColor(reg.ReadInteger("FColor"));
        a.font.Style = StrToStyle(reg.ReadString("FStyle"));
        a.code = reg.ReadInteger("RusCode");
        if (reg.ValueExists("Wrap")) result.wrap = reg.ReadInteger("Wrap") == 1;
        // Records that the reading got past the optional Wrap value.
        result.reachedHintWrap = true;
        a.windowed = reg.ReadInteger("Window") == 1;
        if (a.windowed) {
            const int top = reg.ReadInteger("Top");
            const int left = reg.ReadInteger("Left");
            const int width = reg.ReadInteger("Width");
            const int height = reg.ReadInteger("Height");
            a.placement = QRect(left, top, width, height);
        }
        // A missing KbdPara or PDos means off, and a missing AButt means the align buttons show.
        a.kbdPara = reg.ValueExists("KbdPara") && reg.ReadInteger("KbdPara") == 1;
        a.pdos = reg.ValueExists("PDos") && reg.ReadInteger("PDos") == 1;
        result.alignButtons = !reg.ValueExists("AButt") || reg.ReadInteger("AButt") == 1;
    } catch (const ERegistryException&) {
        result.failed = true;
    }
    return result;
}
