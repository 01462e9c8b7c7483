/*
 * Builds the start-up appearance from the schema's built-in defaults, then overlays whatever the
 * Options key holds. DefaultAppearance fills every font, colour, code and window field from the
 * defaults. ReadStoredOptions starts from that set and reads the stored values in a fixed order
 * inside one try block. The first required value that is missing or of the wrong type stops the
 * reading and sets failed, and the fields filled before that point keep what was read. keyExists,
 * reachedHintWrap and the optional members record how far the reading got.
 */
#include "settings/stored_options.h"

#include "settings/settings_schema.h"
#include "settings/stored_values.h"
#include "settings/tregistry.h"

Appearance DefaultAppearance() {
    Appearance a;
    a.fontName = options::Font.byDefault;
    a.font.Name = options::Font.byDefault;
    a.font.Size = options::Size.byDefault;
    a.font.Color = TColor(options::FColor.byDefault);
    a.font.Charset = options::Charset.byDefault;
    // The style default is kept in the three-character text form, so it goes through the same
    // parse as a stored value.
    a.font.Style = StrToStyle(options::FStyle.byDefault);
    a.background = TColor(options::Color.byDefault);
    a.code = options::RusCode.byDefault;
    // The window default is an integer flag: only 1 means windowed, and any other value means
    // maximised.
    a.windowed = options::Window.byDefault == 1;
    return a;
}

StoredOptions ReadStoredOptions() {
    StoredOptions result;
    TRegistry reg;
    // A missing key, or one that cannot be opened, returns at once with keyExists and failed both
    // false. The appearance is then the struct's member defaults, not DefaultAppearance().
    if (!reg.KeyExists(options::key) || !reg.OpenKey(options::key, false)) return result;
    result.keyExists = true;
    Appearance& a = result.appearance;
    a = DefaultAppearance();
    try {
        // The set is taken whole: a value that must be there and is not ends it with the
        // store's error, and the defaults take its place.
        const QString font = ReadIfPresent(reg, options::Font).value_or(QString());
        // An absent or empty Font value leaves fontName empty and the default face name in
        // font.Name.
        a.fontName = font.isEmpty() ? std::nullopt : std::optional<QString>(font);
        if (a.fontName) a.font.Name = *a.fontName;
        // ReadInteger throws when the value is absent or not an integer, and that jumps straight
        // to the catch.
        a.font.Size = reg.ReadInteger(options::Size.name);
        a.font.Charset = reg.ReadInteger(options::Charset.name);
        a.background = TColor(reg.ReadInteger(options::Color.name));
        a.font.Color = TColor(reg.ReadInteger(options::FColor.name));
        a.font.Style = StrToStyle(ReadIfPresent(reg, options::FStyle).value_or(QString()));
        a.code = reg.ReadInteger(options::RusCode.name);
        // Wrap is optional, so an absent value leaves wrap empty instead of failing. A present
        // value is true only when it equals 1.
        if (const auto wrap = ReadIfPresent(reg, options::Wrap)) result.wrap = *wrap == 1;
        // Set only once reading has got past Wrap, and a later failure leaves it true.
        result.reachedHintWrap = true;
        a.windowed = reg.ReadInteger(options::Window.name) == 1;
        if (a.windowed) {
            const int top = reg.ReadInteger(options::Top.name);
            const int left = reg.ReadInteger(options::Left.name);
            const int width = reg.ReadInteger(options::Width.name);
            const int height = reg.ReadInteger(options::Height.name);
            // QRect takes left and top before width and height. When the window is not windowed,
            // placement stays an empty QRect.
            a.placement = QRect(left, top, width, height);
        }
        a.kbdPara = ReadOrDefault(reg, options::KbdPara) == 1;
        a.pdos = ReadOrDefault(reg, options::PDos) == 1;
        // alignButtons is set only when reading reaches this line. A failure earlier leaves it
        // empty.
        result.alignButtons = ReadOrDefault(reg, options::AButt) == 1;
    } catch (const ERegistryException&) {
        // The exception is not rethrown: failed is the only trace of it.
        result.failed = true;
    }
    return result;
}
