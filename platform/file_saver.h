#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// Replaces a file whole: the text is written beside it, flushed and renamed over it, so a
// failed save leaves the old file as it was. A read-only file is saved over and stays
// read-only; permissions are kept; a symbolic link keeps pointing at its target, which is
// what gets replaced.
enum class SaveOutcome { Saved, CannotOpen, WriteFailed };

// `write` writes the whole text; it throws EStreamError when it cannot.
SaveOutcome SaveFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);
