#pragma once

#include "platform/file_saver.h"

#include <QByteArray>

#include <optional>

// The descriptor a name stands for: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N name this process's own open descriptors.
std::optional<int> DescriptorOfName(const QByteArray& path);

// Writes into a device, a FIFO, a socket or a descriptor's name as it is: opened (a socket
// connected to, a descriptor duplicated) and written, never replaced by a regular file. A
// reader that goes away makes the write fail instead of ending the program.
SaveResult WriteAsItIs(const QByteArray& path, const WriteText& write);
