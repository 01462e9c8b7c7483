/*
 * Gives each typed store value its read and write over an open TRegistry key, with the overload
 * picked by the value's declared type. Each reader asks whether the name exists before reading, so
 * a missing value comes back empty instead of raising the store's error.
 */
#include "settings/settings_schema.h"

#include "settings/tregistry.h"

std::optional<QString> ReadIfPresent(TRegistry& reg, const StringValue& value) {
    if (!reg.ValueExists(value.name)) return std::nullopt;
    return reg.ReadString(value.name);
}

std::optional<int> ReadIfPresent(TRegistry& reg, const IntegerValue& value) {
    if (!reg.ValueExists(value.name)) return std::nullopt;
    return reg.ReadInteger(value.name);
}

std::optional<double> ReadIfPresent(TRegistry& reg, const DoubleValue& value) {
    if (!reg.ValueExists(value.name)) return std::nullopt;
    return reg.ReadFloat(value.name);
}

void Write(TRegistry& reg, const StringValue& value, const QString& data) {
    reg.WriteString(value.name, data);
}
void Write(TRegistry& reg, const IntegerValue& value, int data) {
    reg.WriteInteger(value.name, data);
}
void Write(TRegistry& reg, const DoubleValue& value, double data) {
    reg.WriteFloat(value.name, data);
}
