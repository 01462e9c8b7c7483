#pragma once

#include <QString>

#include <stdexcept>

// Failures of the printer. EPrinter: the printer cannot do what was asked (none is installed, or
// it refuses); EInOutError: the output behind the printer failed. ELinePrinter is what the
// printer component itself raises, always with a Russian message for the user.
class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class ELinePrinter : public EPrinter {
public:
    using EPrinter::EPrinter;
};
