#pragma once

#include <QString>

#include <cstdio>

// What quorvane-convert's commands share: how they speak.

// Writes "quorvane-convert: MESSAGE" as a line to `err`.
void Say(std::FILE* err, const QString& message);
