/*
 * Prefixes each message with the tool's name and writes it to `err` as one UTF-8 line.
 */
#include "tools/tool_output.h"

void Say(std::FILE* err, const QString& message) {
    std::fprintf(err, "quorvane-convert: %s\n", message.toUtf8().constData());
}
