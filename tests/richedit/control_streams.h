#pragma once

#include "richedit/trichedit.h"

#include <QBuffer>

// The control's own stream load and save over bytes in memory, as a file would give them.
inline void LoadBytes(TRichEdit& edit, const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    edit.LoadFromStream(stream);
}

inline QByteArray SavedBytes(TRichEdit& edit) {
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::WriteOnly);
    edit.SaveToStream(stream);
    return data;
}
