#!/usr/bin/env python3
"""Builds the statistics of the code page detector from real Russian text.

The text is Debian's Russian manual pages (package manpages-ru, installed here when missing),
stripped of their roff markup. Every character is put into one of a few dozen classes: the 33
Russian letters without regard to case, and groups of the other characters (space, Latin,
digits, kinds of punctuation, box drawing, foreign letters...). The detector scores a reading
of the bytes by how likely each class is after the one before it, plus how likely a letter's
case is after what precedes it (a sentence start, another non-letter, a lower- or an upper-case
letter).

Writes codepage/detector_tables.cpp (or the file given as the first argument):
  - the class of every character the five code pages and ASCII hold,
  - the cost of each class after each class (in 1/16 bit, one byte each),
  - the cost of a letter's case in each context, and which classes start a sentence,
  - the characters of the upper half of each code page.

    codepage/tools/make_detector_tables.py [OUTPUT]
"""

import collections
import gzip
import math
import os
import random
import re
import subprocess
import sys

MAN_DIR = "/usr/share/man/ru"
CODE_PAGES = [("rcDos", "cp866"), ("rcWin", "cp1251"), ("rcKoi", "koi8_r"),
              ("rcMac", "mac_cyrillic"), ("rcIso", "iso8859_5")]

LETTERS = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
# The other classes, in table order after the 33 letters. The last one takes every character
# that no class names.
OTHER_CLASSES = [
    ("space", " \t"),
    ("no-break space", "\u00a0"),
    ("line break", "\r\n"),
    ("latin", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    ("digit", "0123456789"),
    ("sentence end", ".!?"),
    ("comma", ",;:"),
    ("opening bracket", "([{"),
    ("closing bracket", ")]}"),
    ("straight quote", "\"'`"),
    ("hyphen", "-"),
    ("ascii sign", "#$%&*+/<=>@\\^_|~"),
    ("control", "".join(chr(c) for c in list(range(0, 9)) + [11, 12] + list(range(14, 32))
                        + list(range(0x7f, 0xa0)) + [0xad])),
    ("opening guillemet", "«"),
    ("closing guillemet", "»"),
    ("dash", "—–"),
    ("ellipsis", "…"),
    ("low quote", "„‚"),
    ("left double quote", "“"),
    ("right double quote", "”"),
    ("single quote", "‘’‹›"),
    ("numero", "№"),
    ("bullet", "•"),
    ("sign", "°§©®±·×²"),
    ("rare sign", "¤µ¶™†‡‰€¬¦÷≈≤≥≠∞∆√∙⌠⌡ƒ£"),
    ("horizontal line", "─═"),
    ("vertical line", "│║"),
    ("box corner", "".join(chr(c) for c in range(0x2500, 0x2580) if chr(c) not in "─═│║")),
    ("block", "".join(chr(c) for c in range(0x2580, 0x25A0)) + "■"),
    ("other cyrillic letter", ""),  # filled below: Ukrainian, Belarusian, Serbian...
    ("foreign letter", ""),  # filled below: accented Latin and the rest
    ("other", ""),
]
CLASS_NAMES = list(LETTERS) + [name for name, _ in OTHER_CLASSES]
CLASS_COUNT = len(CLASS_NAMES)
FOREIGN = CLASS_NAMES.index("foreign letter")
OTHER_CYRILLIC = CLASS_NAMES.index("other cyrillic letter")
OTHER = CLASS_COUNT - 1
UPPER = 0x80  # the flag of an upper-case letter in a character's class byte

COST_UNIT = 16  # costs are in 1/16 bit
MAX_COST = 255

# A capital is likely at the start of a sentence: at the start of the text and after a full
# stop, and after the spaces, line breaks, quotes, dashes and brackets that may follow them. A
# line break alone starts nothing: text is wrapped anywhere.
SENTENCE_STARTERS = ["sentence end"]
SENTENCE_KEEPERS = ["space", "line break", "no-break space", "straight quote", "hyphen", "dash",
                    "opening guillemet", "low quote", "left double quote", "single quote",
                    "opening bracket", "bullet"]
STARTS = [name in SENTENCE_STARTERS for name in CLASS_NAMES]
KEEPS = [name in SENTENCE_KEEPERS for name in CLASS_NAMES]
# What the case of a letter is weighed after.
CASE_CONTEXTS = ["sentence start", "other non-letter", "lower-case letter", "upper-case letter"]

CLASS_OF = {}
for i, ch in enumerate(LETTERS):
    CLASS_OF[ch] = i
    CLASS_OF[ch.upper()] = i | UPPER
for i, (_, chars) in enumerate(OTHER_CLASSES):
    for ch in chars:
        CLASS_OF.setdefault(ch, len(LETTERS) + i)


def class_of(ch):
    if ch in CLASS_OF:
        return CLASS_OF[ch]
    if ch.isalpha():
        return OTHER_CYRILLIC if "\u0400" <= ch <= "\u04ff" else FOREIGN
    return OTHER


def ensure_manpages():
    if os.path.isdir(MAN_DIR):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "manpages-ru"], check=True, env=env)


ROFF_NAMED = {"em": "—", "en": "–", "lq": "“", "rq": "”", "Fo": "«", "Fc": "»", "aq": "'",
              "dq": '"', "oq": "‘", "cq": "’", "bu": "•", "co": "©", "rg": "®", "hy": "-",
              "mi": "-", "ti": "~", "ha": "^", "at": "@", "sl": "/", "rs": "\\", "bv": "|",
              "ga": "`", "ul": "_", "pl": "+", "eq": "=", "ra": "→", "<=": "≤", ">=": "≥",
              "de": "°", "mu": "×", "ss": "ß", "Po": "£", "Eu": "€", "tm": "™", "Sd": "«"}


def strip_roff(text):
    out = []
    for line in text.split("\n"):
        if line.startswith(('.\\"', "'\\\"", '.\\#')):
            continue
        if line.startswith((".", "'")):
            parts = line[1:].strip().split(None, 1)
            if not parts:
                continue
            if parts[0] in ("SH", "SS", "B", "I", "BR", "IR", "RB", "RI", "BI", "IB", "SM",
                            "SB", "TP", "IP", "UR", "MT", "Dt", "Nm", "Nd", "Sh", "Ss",
                            "Ar", "Fl", "Cm", "Pa", "Em", "Xr") and len(parts) > 1:
                line = parts[1]
                if parts[0] in ("BR", "IR", "RB", "RI", "BI", "IB"):
                    line = "".join(re.findall(r'"[^"]*"|\S+', line)).replace('"', "")
                else:
                    line = line.replace('"', "")
            else:
                continue
        line = re.sub(r"\\f(\[[^\]]*\]|\(..|.)", "", line)
        line = re.sub(r"\\s[-+]?\d", "", line)
        line = re.sub(r"\\\((..)", lambda m: ROFF_NAMED.get(m.group(1), ""), line)
        line = re.sub(r"\\\[([^\]]*)\]", lambda m: ROFF_NAMED.get(m.group(1), ""), line)
        line = re.sub(r"\\\*(\(..|\[[^\]]*\]|.)", "", line)
        line = line.replace("\\-", "-").replace("\\e", "\\").replace("\\ ", " ")
        line = re.sub(r"\\[&,/:%|^~0]", "", line)
        line = line.replace("\\", "")
        out.append(line)
    return "\n".join(out)


# Pages that are tables of a character set, not text.
CHARSET_PAGES = re.compile(r"^(armscii|ascii|charsets|cp12\d\d|iso[-_]8859|koi8|latin\d|utf-?8|"
                           r"unicode)")


def manpage_text():
    texts = []
    for root, _, files in os.walk(MAN_DIR):
        for name in sorted(files):
            path = os.path.join(root, name)
            if os.path.islink(path) or CHARSET_PAGES.match(name):
                continue
            opener = gzip.open if name.endswith(".gz") else open
            with opener(path, "rb") as f:
                raw = f.read()
            try:
                texts.append(strip_roff(raw.decode("utf-8")))
            except UnicodeDecodeError:
                continue
    return "\n".join(texts)


def drawn_tables(words, count, seed=866):
    """Frames and tables as DOS programs drew them, with Russian words in the cells: the
    manual pages have no pseudographics, and without these a frame in an 866 or KOI-8R
    text would cost as much as any unknown sign."""
    rnd = random.Random(seed)
    styles = [("╔═╦╗", "║", "╠═╬╣", "╚═╩╝"), ("┌─┬┐", "│", "├─┼┤", "└─┴┘"),
              ("╒═╤╕", "│", "╞═╪╡", "╘═╧╛"), ("╓─╥╖", "║", "╟─╫╢", "╙─╨╜")]
    out = []
    for _ in range(count):
        top, bar, mid, bottom = rnd.choice(styles)
        widths = [rnd.randint(4, 16) for _ in range(rnd.randint(1, 4))]

        def rule(parts):
            return parts[0] + parts[2].join(parts[1] * w for w in widths) + parts[3]

        rows = [rule(top)]
        for r in range(rnd.randint(1, 5)):
            cells = []
            for w in widths:
                word = rnd.choice(words)[: w - 1]
                if rnd.random() < 0.3:
                    word = word.upper()
                cells.append((" " + word).ljust(w))
            rows.append(bar + bar.join(cells) + bar)
            if r % 2 == 1:
                rows.append(rule(mid))
        rows.append(rule(bottom))
        if rnd.random() < 0.3:
            rows.append(rnd.choice("░▒▓█") * rnd.randint(3, 40))
        out.append("\n".join(rows))
    return "\n\n".join(out)


def case_context(prev, sentence_start):
    if (prev & ~UPPER) < len(LETTERS):
        return 3 if prev & UPPER else 2
    return 0 if sentence_start else 1


def count_pairs(text, weight, pairs, cases):
    prev = CLASS_NAMES.index("line break")
    sentence_start = True
    for ch in text:
        c = class_of(ch)
        folded = c & ~UPPER
        pairs[prev & ~UPPER][folded] += weight
        if folded < len(LETTERS):
            cases[case_context(prev, sentence_start)][1 if c & UPPER else 0] += weight
        sentence_start = STARTS[folded] or (sentence_start and KEEPS[folded])
        prev = c


def cost(count, total):
    return min(MAX_COST, round(-math.log2(count / total) * COST_UNIT))


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "detector_tables.cpp")
    ensure_manpages()
    text = manpage_text()
    words = [w for w in re.findall(r"[а-яё]{3,}", text)]

    pairs = [[0.0] * CLASS_COUNT for _ in range(CLASS_COUNT)]
    cases = [[0.0, 0.0] for _ in CASE_CONTEXTS]
    count_pairs(text, 1.0, pairs, cases)
    # A few per cent of the counts: enough to know a frame, too little to make box drawing
    # likely next to letters.
    tables = drawn_tables(words, 1000)
    count_pairs(tables, 0.1, pairs, cases)

    smoothing = 0.5
    pair_cost = []
    for row in pairs:
        total = sum(row) + smoothing * CLASS_COUNT
        pair_cost.append([cost(n + smoothing, total) for n in row])
    case_cost = []
    for row in cases:
        total = sum(row) + 1.0
        case_cost.append([cost(n + 0.5, total) for n in row])

    chars = set(chr(c) for c in range(128))
    for _, cp in CODE_PAGES:
        for b in range(128, 256):
            try:
                chars.add(bytes([b]).decode(cp))
            except UnicodeDecodeError:
                pass
    chars.update(chr(c) for c in range(0x400, 0x460))
    classed = sorted((ord(ch), class_of(ch)) for ch in chars)

    upper_halves = []
    for name, cp in CODE_PAGES:
        half = []
        for b in range(128, 256):
            try:
                half.append(ord(bytes([b]).decode(cp)))
            except UnicodeDecodeError:
                half.append(0xFFFD)
        upper_halves.append((name, cp, half))

    cyrillic = sum(1 for ch in text if class_of(ch) & ~UPPER < len(LETTERS))
    table_bytes = (CLASS_COUNT * CLASS_COUNT + 2 * len(CASE_CONTEXTS) + 2 * CLASS_COUNT
                   + len(classed) * 4 + 5 * 128 * 2)
    def rows(values, per_line, indent="     "):
        lines = [", ".join(values[i:i + per_line]) for i in range(0, len(values), per_line)]
        return (",\n" + indent).join(lines)

    with open(output, "w", encoding="utf-8") as f:
        w = f.write
        w("// Generated by codepage/tools/make_detector_tables.py from the Russian manual pages\n")
        w(f"// of Debian (manpages-ru): {len(text)} characters, {cyrillic} Russian letters.\n")
        w(f"// Tables: {table_bytes} bytes in all. Do not edit; run the script again.\n")
        w('#include "codepage/detector_model.h"\n\n#include <iterator>\n\n')
        w("// clang-format off\n")
        w("namespace detector {\n\n")
        w(f"static_assert(kClassCount == {CLASS_COUNT} && kOtherClass == {OTHER} &&\n"
          f"              kLineBreakClass == {CLASS_NAMES.index('line break')} && "
          f"kCaseContextCount == {len(CASE_CONTEXTS)});\n\n")
        names = ", ".join(CLASS_NAMES)
        w("// The classes:\n")
        for line in re.findall(r".{1,90}(?:, |$)", names):
            w("//   " + line.rstrip() + "\n")
        w("const ClassedChar kClassedChars[] = {\n    ")
        w(rows([f"{{0x{code:04X}, 0x{c:02X}}}" for code, c in classed], 6, "    "))
        w("};\n")
        w("const std::size_t kClassedCharCount = std::size(kClassedChars);\n\n")
        w("// The cost of the column's class right after the row's class, in 1/16 bit.\n")
        w("const std::uint8_t kPairCost[kClassCount][kClassCount] = {\n")
        for name, row in zip(CLASS_NAMES, pair_cost):
            w(f"    // {name}\n")
            w("    {" + rows([f"{v:3d}" for v in row], 18) + "},\n")
        w("};\n\n")
        w("// The cost of a lower- or upper-case letter at the start of a sentence, after another\n")
        w("// non-letter, after a lower-case and after an upper-case letter.\n")
        w("const std::uint8_t kCaseCost[kCaseContextCount][2] = {\n")
        for name, row in zip(CASE_CONTEXTS, case_cost):
            w("    {" + ", ".join(str(v) for v in row) + f"}}, // {name}\n")
        w("};\n\n")
        w("// Classes after which a sentence starts: " + ", ".join(SENTENCE_STARTERS) + ".\n")
        w("const bool kStartsSentence[kClassCount] = {\n    "
          + rows(["1" if v else "0" for v in STARTS], 32, "    ") + "};\n")
        w("// Classes that keep a sentence start: space, line break, quotes, dashes...\n")
        w("const bool kKeepsSentenceStart[kClassCount] = {\n    "
          + rows(["1" if v else "0" for v in KEEPS], 32, "    ") + "};\n\n")
        w("// The characters of bytes 0x80…0xFF; 0xFFFD where the code page has none.\n")
        w("const char16_t kUpperHalves[kSingleByteCount][128] = {\n")
        for name, cp, half in upper_halves:
            w(f"    // {name}, {cp}\n")
            w("    {" + rows([f"0x{v:04X}" for v in half], 12) + "},\n")
        w("};\n\n")
        w("} // namespace detector\n")
        w("// clang-format on\n")
    print(f"{output}: {len(text)} characters of text, {cyrillic} letters; "
          f"{CLASS_COUNT} classes, {table_bytes} bytes of tables")


if __name__ == "__main__":
    main()
