#pragma once

// The window saves through the platform's file writer (platform/file_saver.h); the recovery
// copy of an in-place write goes into the program's private temporary folder.
#include "codepage/sysbib.h"
#include "platform/file_saver.h"

// `write` writes the whole text; it throws EStreamError when it cannot.
inline SaveOutcome SaveFileAtomically(const QString& path, const WriteText& write) {
    return SaveFile(path, write, TempDirectory()).outcome;
}
