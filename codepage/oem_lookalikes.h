#pragma once

#include <cstdint>

// MS-DOS 866 and Windows 1251 share their 66 Russian letters (converted by arithmetic)
// and a handful of signs. These two tables say what becomes of every other character of
// the upper half when a text goes from one to the other with the pseudographics option:
// a sign both code pages have keeps its meaning, anything else becomes the closest
// character the other code page has.

// 866 bytes 0xB0…0xDF (shading, box drawing, blocks) and 0xF0…0xFF → 1251.
inline constexpr std::uint8_t kOem866PseudographicsToWin[48] = {
    '#', '#', '#', '|', '+', '+', '+', '+', // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    '+', '+', '|', '+', '+', '+', '+', '+', // B8 ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    '+', '+', '+', '+', '-', '+', '+', '+', // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    '+', '+', '+', '+', '+', '=', '+', '+', // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    '+', '+', '+', '+', '+', '+', '+', '+', // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    '+', '+', '+', '#', '#', '#', '#', '#', // D8 ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
};
inline constexpr std::uint8_t kOem866SignsToWin[16] = {
    0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, // F0 Ё ё Є є Ї ї Ў ў
    0xB0, 0x95, 0xB7, 'v',  0xB9, 0xA4, '#',  0xA0, // F8 ° ∙ · √ № ¤ ■ nbsp
};

// 1251 bytes 0x80…0xBF → 866 (Ё and ё, 0xA8 and 0xB8, are letters and never reach here).
inline constexpr std::uint8_t kWin1251SignsToOem[64] = {
    'D',  0x83, ',',  0xA3, '"',  '.',  '+', '+',  // 80 Ђ Ѓ ‚ ѓ „ … † ‡
    'E',  '%',  0x8B, '<',  0x8D, 0x8A, 'H', 0x96, // 88 € ‰ Љ ‹ Њ Ќ Ћ Џ
    'd',  '\'', '\'', '"',  '"',  0xF9, '-', '-',  // 90 ђ ‘ ’ “ ” • – —
    '?',  'T',  0xAB, '>',  0xAD, 0xAA, 'h', 0xE6, // 98 (unused) ™ љ › њ ќ ћ џ
    0xFF, 0xF6, 0xF7, 'J',  0xFD, 0x83, '|', 'S',  // A0 nbsp Ў ў Ј ¤ Ґ ¦ §
    0xF0, 'c',  0xF2, '<',  '-',  '-',  'R', 0xF4, // A8 Ё © Є « ¬ shy ® Ї
    0xF8, '+',  'I',  'i',  0xA3, 'u',  'P', 0xFA, // B0 ° ± І і ґ µ ¶ ·
    0xF1, 0xFC, 0xF3, '>',  'j',  'S',  's', 0xF5, // B8 ё № є » ј Ѕ ѕ ї
};
