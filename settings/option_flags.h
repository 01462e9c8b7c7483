#pragma once

#include "settings/settings_schema.h"

// A switch under Options that is read and written on its own, whenever it is needed: on when
// stored as 1. A missing or unreadable value is the default.
bool ReadOptionFlag(const IntegerValue& flag);
// Throws ERegistryException when the store cannot be written.
void WriteOptionFlag(const IntegerValue& flag, bool on);
