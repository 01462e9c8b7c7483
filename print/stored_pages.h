#pragma once

#include <optional>

class TRichPrinter;

// The page settings the settings dialog stores under Pages: each value as stored, or nothing
// when it is missing.
struct TStoredPages {
    std::optional<int> PrintN;
    std::optional<int> FirstPageN;
    std::optional<int> BeginN;
    std::optional<int> Position;
    std::optional<int> Allign;
    std::optional<int> TopBorder;
    std::optional<int> BottomBorder;
    std::optional<int> LeftBorder;
    std::optional<int> RightBorder;
    std::optional<int> BlackWhite;
};

// The stored page settings of the current user, or nothing when the key is not there (it is
// not created). A value of another type fails with the store's error.
std::optional<TStoredPages> ReadStoredPages();

// Sets the printer's page numbers, header, footer and borders from the stored settings (the
// defaults when there are none) and tells whether to print in black. A format that the
// settings do not set keeps the value it had.
bool ApplyStoredPages(const std::optional<TStoredPages>& stored, TRichPrinter& printer);
