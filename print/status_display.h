#pragma once

#include <QString>

// Where the printer component tells the user what a job is doing (the progress window).
class TStatusDisplay {
public:
    virtual ~TStatusDisplay() = default;
    // Shows or updates the display; an empty status keeps the one shown before.
    virtual void Show(const QString& status, const QString& title, quint32 pageNumber) = 0;
    virtual void Close() = 0;
};
