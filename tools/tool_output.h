#pragma once

#include <QFile>
#include <QString>

#include <cstdio>

// What quorvane-convert's commands share: its messages and the opening of an input.

// Writes "quorvane-convert: MESSAGE" as a line to `err`.
void Say(std::FILE* err, const QString& message);

// Opens `name` for reading ("-": the stream `in`); says why not when it cannot.
bool OpenInput(QFile& file, const QString& name, std::FILE* in, std::FILE* err);
