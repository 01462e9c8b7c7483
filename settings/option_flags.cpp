/*
 * Reads and writes single switches under Options; a read falls back to the flag's default on any
 * store error, while a write lets errors through.
 */
#include "settings/option_flags.h"

#include "settings/tregistry.h"

bool ReadOptionFlag(const IntegerValue& flag) {
    try {
        TRegistry reg;
        if (!reg.KeyExists(options::key) || !reg.OpenKey(options::key, false))
            return flag.byDefault == 1;
        return ReadOrDefault(reg, flag) == 1;
    } catch (const ERegistryException&) {
        return flag.byDefault == 1;
    }
}

void WriteOptionFlag(const IntegerValue& flag, bool on) {
    TRegistry reg;
    if (!reg.OpenKey(options::key, true)) throw ERegistryException::CannotCreateKey(options::key);
    Write(reg, flag, on ? 1 : 0);
    reg.CloseKey();
}
