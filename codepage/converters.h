#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Byte converters between the display code page (Windows 1251) and the other single-byte
// Cyrillic code pages. Each works in place on the first `length` bytes of the buffer;
// a length of 0 or less converts nothing. They keep no state between calls.
using ConvLength = std::ptrdiff_t;

void DosToWin(unsigned char* buffer, ConvLength length);
void WinToDos(unsigned char* buffer, ConvLength length);
void OemToWin(unsigned char* buffer, ConvLength length); // 866 with pseudographics look-alikes
void WinToOem(unsigned char* buffer, ConvLength length);
void KoiToWin(unsigned char* buffer, ConvLength length);
void WinToKoi(unsigned char* buffer, ConvLength length);
void MacToWin(unsigned char* buffer, ConvLength length);
void WinToMac(unsigned char* buffer, ConvLength length);
void IsoToWin(unsigned char* buffer, ConvLength length);
void WinToIso(unsigned char* buffer, ConvLength length);

using ByteConverter = void (*)(unsigned char*, ConvLength);

// Upper-cases a display-code-page string: а…я and a…z; every other byte (ё among them)
// is kept.
std::string UpperCaseRus(const std::string& text);
