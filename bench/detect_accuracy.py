#!/usr/bin/env python3
"""How often the code page detector is right, beside uchardet and enca, on real Russian texts
that its statistics were not made from: Debian's Russian fortunes (fortunes-ru) and the
Russian Debian FAQ (debian-faq-ru, prose mixed with English). Each text is written in each of
the five code pages and in UTF-8 and cut to 16, 32, 64 and 256 bytes or kept whole; an answer is right when
the bytes read as the same text in the code page it names.

    bench/detect_accuracy.py [BUILD_DIR] [--samples N] [--detail]

Installs what it needs (uchardet, enca, fortunes-ru, debian-faq-ru) with apt-get.
"""

import argparse
import codecs
import collections
import gzip
import os
import random
import re
import subprocess
import sys
import tempfile

PACKAGES = ["uchardet", "enca", "fortunes-ru", "debian-faq-ru"]
FORTUNES = "/usr/share/games/fortunes/ru"
FAQ = "/usr/share/doc/debian/FAQ/debian-faq.ru.txt.gz"
CODE_PAGES = {"dos": "cp866", "win": "cp1251", "koi": "koi8_r", "mac": "mac_cyrillic",
              "iso": "iso8859_5", "utf8": "utf_8"}
CUTS = [16, 32, 64, 256, None]  # None: the whole text
LOOK_ALIKES = {"«": '"', "»": '"', "„": '"', "“": '"', "”": '"', "‟": '"', "‘": "'", "’": "'",
               "‚": "'", "—": "-", "–": "-", "‐": "-", "‑": "-", "…": "...", "№": "N",
               "\u00a0": " "}


def install():
    missing = [p for p in PACKAGES if subprocess.run(
        ["dpkg-query", "-W", "-f=${Status}", p], capture_output=True, text=True
    ).stdout.find("install ok installed") < 0]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"]
                   + missing, check=True, env=env)


def in_every_code_page(text):
    """The text with the signs some code page lacks (KOI-8R has no guillemets, dashes or
    numero) replaced by ASCII look-alikes, so that the same text exists in all five."""
    out = []
    for ch in text:
        ch = LOOK_ALIKES.get(ch, ch)
        for cp in CODE_PAGES.values():
            try:
                ch.encode(cp)
            except UnicodeEncodeError:
                ch = "?"
                break
        out.append(ch)
    return "".join(out)


def russian_share(text):
    letters = [ch for ch in text if ch.isalpha()]
    return sum(1 for ch in letters if "а" <= ch.lower() <= "я" or ch in "ёЁ") / max(1, len(letters))


def fortunes():
    texts = []
    for name in sorted(os.listdir(FORTUNES)):
        path = os.path.join(FORTUNES, name)
        if name.endswith(".dat") or os.path.islink(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            current = ""
            # Short sayings are taken a few at a time, as they stand in the file.
            for saying in f.read().split("\n%\n"):
                current = current + "\n" + saying.strip("\n") if current else saying.strip("\n")
                if len(current) >= 300:
                    texts.append(current)
                    current = ""
    return [t for t in texts if russian_share(t) >= 0.6]


def faq_paragraphs():
    with gzip.open(FAQ, "rt", encoding="utf-8") as f:
        paragraphs = [p.strip("\n") for p in re.split(r"\n\s*\n", f.read())]
    texts, current = [], ""
    for p in paragraphs:
        current = current + "\n\n" + p if current else p
        if len(current) >= 300:
            if russian_share(current) >= 0.3:
                texts.append(current)
            current = ""
    return texts


def make_samples(count, seed=2024):
    rnd = random.Random(seed)
    fortune_texts, faq_texts = fortunes(), faq_paragraphs()
    faq_count = min(len(faq_texts), count // 5)
    chosen = rnd.sample(fortune_texts, count - faq_count) + rnd.sample(faq_texts, faq_count)
    return [in_every_code_page(t) for t in chosen]


def python_codec(name):
    """The Python codec of a detector's answer, or None when it names none."""
    name = name.strip().lower()
    aliases = {"maccyrillic": "mac_cyrillic", "mac-cyrillic": "mac_cyrillic", "ibm866": "cp866",
               "7bit ascii characters": "ascii"}
    name = aliases.get(name, name)
    try:
        return codecs.lookup(name).name
    except LookupError:
        return None


def reads_same(data, true_codec, answer_codec):
    if all(b < 0x80 for b in data):
        return True  # every code page shows the same text
    if answer_codec is None:
        return False
    # A cut may end inside a character of UTF-8: both sides show it alike.
    return data.decode(answer_codec, errors="replace") == data.decode(true_codec, errors="replace")


def run_tool(command, files, parse):
    answers = {}
    for i in range(0, len(files), 500):
        batch = files[i:i + 500]
        result = subprocess.run(command + batch, capture_output=True, text=True)
        for line in result.stdout.splitlines():
            name, answer = parse(line)
            if name is not None:
                answers[name] = answer
    return answers


CONFIDENT = 0.5  # the detector's own threshold (codepage/detector.h)
OUR_CONFIDENCE = {}


def parse_ours(line):
    parts = line.split("\t")
    if len(parts) != 3:
        return None, None
    OUR_CONFIDENCE[parts[0]] = float(parts[2])
    return parts[0], CODE_PAGES.get(parts[1])


def parse_colon(line):
    name, sep, answer = line.rpartition(": ")
    return (name, python_codec(answer)) if sep else (None, None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..",
                                                                 "build"))
    parser.add_argument("--samples", type=int, default=600)
    parser.add_argument("--detail", action="store_true", help="list every miss of ours")
    args = parser.parse_args()
    install()
    ours_bin = os.path.join(args.build, "tools", "quorvane-convert")
    samples = make_samples(args.samples)

    with tempfile.TemporaryDirectory() as work:
        files, truth = [], {}
        for i, text in enumerate(samples):
            for cp_name, codec in CODE_PAGES.items():
                data = text.encode(codec)
                for cut in CUTS:
                    name = os.path.join(work, f"{i}.{cp_name}.{cut or 'whole'}")
                    with open(name, "wb") as f:
                        f.write(data[:cut] if cut else data)
                    files.append(name)
                    truth[name] = (codec, cut, i, cp_name)
        tools = {
            "quorvane": run_tool([ours_bin, "--detect"], files, parse_ours),
            "uchardet": run_tool(["uchardet"], files, parse_colon),
            "enca -L russian": run_tool(["enca", "-L", "russian", "-i"], files, parse_colon),
        }
        right = collections.Counter()
        confident = collections.Counter()
        per_cp = collections.Counter()
        misses = []
        for name in files:
            codec, cut, i, cp_name = truth[name]
            with open(name, "rb") as f:
                data = f.read()
            for tool, answers in tools.items():
                ok = reads_same(data, codec, answers.get(name))
                right[tool, cut] += ok
                per_cp[tool, cut, cp_name] += ok
                if tool == "quorvane" and OUR_CONFIDENCE.get(name, 0) >= CONFIDENT:
                    confident[cut, ok] += 1
                if tool == "quorvane" and not ok:
                    misses.append((cut, cp_name, answers.get(name), data))

    total = len(samples) * len(CODE_PAGES)
    label = lambda cut: f"{cut} bytes" if cut else "whole"
    print(f"{len(samples)} texts x {len(CODE_PAGES)} code pages = {total} samples per length\n")
    print("| detector | " + " | ".join(label(c) for c in CUTS) + " |")
    print("|---|" + "---|" * len(CUTS))
    for tool in tools:
        print(f"| {tool} | " + " | ".join(f"{100.0 * right[tool, c] / total:.1f} %"
                                          for c in CUTS) + " |")
    print(f"\nquorvane's answers with confidence >= {CONFIDENT}: "
          + ", ".join(f"{label(c)} {100.0 * (confident[c, True] + confident[c, False]) / total:.1f} %"
                      f" ({confident[c, False]} wrong)" for c in CUTS))
    print("\nquorvane by code page (right of " + str(len(samples)) + "):")
    for cp_name in CODE_PAGES:
        print(f"  {cp_name}: " + ", ".join(f"{label(c)} {per_cp['quorvane', c, cp_name]}"
                                         for c in CUTS))
    if args.detail:
        for cut, cp_name, answer, data in misses:
            print(f"{label(cut)} {cp_name} -> {answer}: "
                  f"{data.decode(CODE_PAGES[cp_name], errors='replace')!r}")


if __name__ == "__main__":
    sys.exit(main())
