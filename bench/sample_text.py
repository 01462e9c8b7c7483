"""The benchmarks' sample text for scripts: the same bytes as bench/sample_text.h."""

import os
import subprocess


def _next(seed):
    return (seed * 1664525 + 1013904223) & 0xFFFFFFFF


def sample_display_text(size):
    """SampleDisplayText of bench/sample_text.h, byte for byte: Russian-looking words in
    Windows-1251 with some Latin, lines of about 70 characters ending in CR LF."""
    out = bytearray()
    seed = 12345
    line = 0
    while len(out) < size:
        seed = _next(seed)
        word_length = 2 + (seed >> 28) % 9
        seed = _next(seed)
        latin = (seed >> 24) % 16 == 0
        for _ in range(word_length):
            seed = _next(seed)
            out.append(97 + (seed >> 20) % 26 if latin else 0xC0 + (seed >> 20) % 64)
        line += word_length + 1
        if line > 70:
            out += b"\r\n"
            line = 0
        else:
            seed = _next(seed)
            out += b", " if (seed >> 26) % 8 == 0 else b" "
    del out[size:]
    return bytes(out)


def write_koi_sample(build, size_mb, path):
    """Writes SIZE_MB megabytes of the sample in KOI-8R: by the build's make_sample_text when it
    is there, else made here (the same bytes, a little slower)."""
    tool = os.path.join(build, "bench", "make_sample_text")
    if os.access(tool, os.X_OK):
        subprocess.run([tool, str(size_mb), "2", path], check=True)
        return
    text = sample_display_text(size_mb << 20).decode("cp1251").encode("koi8_r")
    with open(path, "wb") as f:
        f.write(text)
