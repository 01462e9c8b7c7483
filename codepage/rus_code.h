#pragma once

// The code page in which a file is read and written. The values are stored in the
// settings and in the recent-files list, so they never change. A value read from the
// settings is taken as it is, which is why the type holds any integer.
enum TRusCode : int {
    rcDos = 0,  // MS-DOS 866
    rcWin = 1,  // Windows 1251, the display code page
    rcKoi = 2,  // KOI-8R
    rcMac = 3,  // Macintosh Cyrillic
    rcIso = 4,  // ISO 8859-5
    rcRtf = 5,  // Rich Text Format, read and written by the text control itself
    rcUtf8 = 6, // UTF-8: any character; read with or without a byte order mark, written without
};

inline constexpr int kRusCodeCount = 7;

constexpr bool IsValidRusCode(int code) { return code >= rcDos && code < kRusCodeCount; }

// The code pages that hold one character in each byte.
constexpr bool IsSingleByteCode(int code) { return code >= rcDos && code <= rcIso; }

// The name the menus and messages give a code page.
constexpr const char* RusCodeCaption(int code) {
    constexpr const char* kCaptions[kRusCodeCount] = {
        "DOS-866", "WIN-1251", "KOI-8R", "Macintosh", "ISO 8859-5", "RTF", "UTF-8"};
    return IsValidRusCode(code) ? kCaptions[code] : "?";
}
