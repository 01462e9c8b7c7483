#pragma once

#include "platform/fd_device.h"

#include <QString>

#include <cstdio>
#include <memory>

// The input of a conversion, opened for reading. "-" is standard input, and the name of an
// open descriptor (/dev/stdin, /dev/fd/N) is read as it is; any other name must be a file
// or a FIFO. Anything else (a folder, a device, a socket, a missing or empty name) gives
// nullptr and a Russian message saying what is wrong.
std::unique_ptr<FdDevice> OpenConvertInput(const QString& name, std::FILE* standardInput,
                                           QString& problem);
