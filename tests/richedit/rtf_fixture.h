#pragma once

// Fixture files of the RTF tests and what a read document holds.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

inline QString FixturePath(const QString& name) {
    return QStringLiteral(QUORVANE_SOURCE_DIR "/tests/richedit/") + name;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList Paragraphs(const QTextDocument& doc) {
    QStringList list;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) list << b.text();
    return list;
}
