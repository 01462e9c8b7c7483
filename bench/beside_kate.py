#!/usr/bin/env python3
"""Quorvane beside Kate: the real programs in real windows, on the same generated KOI-8R text.

    bench/beside_kate.py BUILD_DIR [--runs N] [--size-mb MB] [--wrap] [--only NAME]
                         [--skip open,end,ten,line] [--shots DIR] [--retries N] [--quiet-wait S]

Normally started by bench/beside_kate.sh, which installs what is missing first. Everything runs
under a private X server (Xvfb, openbox, a D-Bus of its own); every start of a program gets a
new HOME and XDG folders in a temporary folder (only the caches its first start filled are
copied in), and every process started here is ended on exit. Each figure is seen from outside,
the same way for both programs:

  visible   from starting the process until the place where the first line of text stands
            shows the editor's background with glyphs on it (the place is found at start by
            opening a three-line file and an empty one under the same name)
  idle      until the process's CPU time (all threads) grows by less than 5 ms in a second;
            the figure is when it last grew
  moved     from a key until the middle of the text area differs in over 30 % of its rows
  answered  from a key until the window (with any box over it) differs from every look it had
            just before, so that a blinking caret is no answer
  CPU/key   the process's CPU time from the first of 20 keys until idle, divided by 20
  peak      VmHWM of the process

Before each step the script waits until other processes leave the CPU alone; a step during
which they took over 0.3 of a core (the machine's busy time less this script's, the X server's
and the program's) is run again, and named under the table if it stays disturbed.
"""

import argparse
import collections
import contextlib
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from process_watch import (ForeignLoad, Process, become_subreaper, end_descendants, kill_tree,
                           now)
from sample_text import write_koi_sample
from x_session import SCREEN_H, SCREEN_W, Session, rows_changed, xdotool

MISSING_WORD = "zq7none"  # the sample text has no digits, so this is nowhere in it
MIDDLE_MARK = b"zq7mark"  # written at the start of the middle line of the 10 MB text
QUIET_S = 1.0  # the CPU is idle when for this long ...
QUIET_NS = 5_000_000  # ... the process used at most this much CPU time
TIMEOUT_S = 300.0  # for any one step
FOREIGN_LIMIT = 0.3  # cores other processes may use before a step counts as disturbed


class Program:
    def __init__(self, name, argv, home_files, find_box, switches_code_page):
        self.name = name
        self.argv = argv  # the file's path is appended
        self.home_files = home_files  # path under HOME -> text, written into every fresh home
        # Quorvane's Find is a box of its own that searches on Enter and says "not found" in a
        # message box; Kate's is a bar in the window that searches as one types.
        self.find_box = find_box
        self.switches_code_page = switches_code_page
        self.probe = None  # (x, y, w, h) within the window: where the first line stands
        self.background = None  # the editor's background colour there
        self.caches = None  # the cache folder its first start filled


class Window:
    """The main window of a started program."""

    def __init__(self, session, program, proc, window_id):
        self.session, self.program, self.proc, self.id = session, program, proc, window_id
        self.process = Process(proc.pid)

    def _grab(self, fx, fy, fw, fh):
        g = self.session.display.geometry(self.id)
        if not g:
            return None
        return self.session.display.grab(g[0] + int(g[2] * fx), g[1] + int(g[3] * fy),
                                         int(g[2] * fw), int(g[3] * fh))

    def grab_all(self):
        return self._grab(0, 0, 1, 1)

    def grab_middle(self):
        """The middle of the text area: 30 % of the window's width and height, from 15 % in and
        35 % down."""
        return self._grab(0.15, 0.35, 0.30, 0.30)

    def grab_probe(self):
        g = self.session.display.geometry(self.id)
        if not g:
            return None
        x, y, w, h = self.program.probe
        return self.session.display.grab(g[0] + x, g[1] + y, w, h)

    def title(self):
        return xdotool("getwindowname", str(self.id), env=self.session.env).strip()

    def keys(self, *keys):
        xdotool("key", "--clearmodifiers", "--delay", "0", *keys, env=self.session.env)

    def type(self, text):
        xdotool("type", "--delay", "0", text, env=self.session.env)

    def others(self):
        """The program's other windows on the screen (dialogs, message boxes)."""
        found = xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid),
                        env=self.session.env)
        return [int(w) for w in found.split() if int(w) != self.id]

    def activate(self, window_id=None):
        xdotool("windowactivate", "--sync", str(window_id or self.id), env=self.session.env)


def text_shown(picture, background):
    """The picture shows the editor's background with glyphs on it."""
    if picture is None:
        return False
    pixels = picture.pixels()
    mode, mode_count = collections.Counter(pixels).most_common(1)[0]
    if background is not None and mode != background:
        return False
    return len(pixels) - mode_count >= 0.02 * len(pixels)


def poll_interval(elapsed):
    return 0.005 if elapsed < 1 else 0.02 if elapsed < 5 else 0.05


class Watch:
    """Follows a program after an action until its CPU is idle, noting when the view changed."""

    def __init__(self, window, track_middle=False, baseline=None):
        self.window = window
        self.track_middle = track_middle
        self.baseline = baseline  # the looks of the whole window before the action, or None
        self.answered = None

    def run(self, start, act=None, until=None, anchor=None):
        """Times from `start`: moved, last_moved, answered, settled (None when `until` ended
        the watch first or the step timed out), and the CPU time used (ns). `anchor` is the
        (time, CPU) of the last work seen by an earlier watch that this one goes on from."""
        proc = self.window.process
        result = dict(moved=None, last_moved=None, answered=None, settled=None, cpu_ns=None,
                      timed_out=False)
        reference = self.window.grab_middle() if self.track_middle else None
        previous = reference
        cpu_start = proc.cpu_ns()
        if act:
            act()
        anchor_t, anchor_cpu = anchor or (now(), proc.cpu_ns())
        while True:
            t = now()
            if self.track_middle:
                middle = self.window.grab_middle()
                if result["moved"] is None and rows_changed(reference, middle) > 0.3:
                    result["moved"] = t - start
                if rows_changed(previous, middle) > 0.3:
                    result["last_moved"] = t - start
                previous = middle
            if self.baseline is not None and result["answered"] is None:
                picture = self.window.grab_all()
                if picture is not None and picture.data not in self.baseline:
                    result["answered"] = self.answered = t - start
            cpu = proc.cpu_ns()
            anchor_cpu = min(anchor_cpu, cpu)  # a thread that ended took its time with it
            if cpu - anchor_cpu > QUIET_NS:
                anchor_t, anchor_cpu = t, cpu
            if until and until():
                result["cpu_ns"] = cpu - cpu_start
                return result
            if t - anchor_t >= QUIET_S:
                result["settled"] = anchor_t - start
                result["cpu_ns"] = anchor_cpu - cpu_start
                return result
            if t - start > TIMEOUT_S or not proc.alive():
                result["timed_out"] = True
                result["cpu_ns"] = cpu - cpu_start
                return result
            time.sleep(poll_interval(t - start))


def settle(window):
    Watch(window).run(now())


def close_boxes(window):
    """Closes the program's other windows (a Find box) with Escape, and goes back to the text."""
    for box in window.others():
        window.activate(box)
        window.keys("Escape")
        settle(window)
    window.activate()
    settle(window)
    if window.others():
        raise RuntimeError(f"{window.program.name}: a box did not close")


def looks_over(window, seconds=1.1):
    """Every look the window has over a while (a blinking caret gives two)."""
    looks = set()
    end = now() + seconds
    while now() < end:
        picture = window.grab_all()
        if picture is not None:
            looks.add(picture.data)
        time.sleep(0.03)
    return looks


class Bench:
    def __init__(self, session, texts, shots):
        self.session, self.texts, self.shots = session, texts, shots
        self.shot_count = 0

    def shot(self, window, label):
        if not self.shots:
            return
        picture = window.grab_all()
        if picture:
            self.shot_count += 1
            picture.save_png(os.path.join(self.shots, f"{self.shot_count:03d}-{label}.png"))

    @contextlib.contextmanager
    def started(self, program, path, label):
        """The program started on a file in a fresh home, its maximised window found; ended
        when the block ends. Yields (window, start time, foreign load since the start)."""
        session = self.session
        env = session.fresh_env(label, program.home_files, program.caches)
        if program.caches is None:  # the first start fills the caches the others start from
            program.caches = env["XDG_CACHE_HOME"]
        load = ForeignLoad(session.helper_pids())
        with open(os.path.join(session.work, f"{label}.log"), "ab") as log:
            start = now()
            proc = subprocess.Popen(program.argv + [path], env=env, cwd=session.work,
                                    stdout=log, stderr=log, start_new_session=True)
        load.add(proc.pid)
        try:
            yield self._window(program, proc, start), start, load
        finally:
            kill_tree(proc)

    def _window(self, program, proc, start):
        session = self.session
        while now() - start < 60:
            if proc.poll() is not None:
                raise RuntimeError(f"{program.name} ended at start (code {proc.returncode})")
            best, best_area = None, 0
            found = xdotool("search", "--onlyvisible", "--pid", str(proc.pid), env=session.env)
            for window_id in map(int, found.split()):
                g = session.display.geometry(window_id)
                if g and g[2] * g[3] > best_area:
                    best, best_area = window_id, g[2] * g[3]
            if best and best_area >= 0.7 * SCREEN_W * SCREEN_H:
                return Window(session, program, proc, best)
            time.sleep(0.02)
        raise RuntimeError(f"{program.name}: no maximised window within a minute")

    @staticmethod
    def wait_text(window, start):
        """Seconds from `start` until the first line's place shows text (None past the
        timeout), and the (time, CPU) of the last work seen, for a watch to go on from."""
        anchor = (start, 0)
        while now() - start < TIMEOUT_S:
            t, cpu = now(), window.process.cpu_ns()
            if cpu - anchor[1] > QUIET_NS:
                anchor = (t, cpu)
            if text_shown(window.grab_probe(), window.program.background):
                return t - start, anchor
            if window.proc.poll() is not None:
                raise RuntimeError(f"{window.program.name} ended while loading")
            time.sleep(poll_interval(now() - start))
        return None, anchor

    # --- where each program draws its first line -----------------------------------------

    def calibrate(self, program):
        path = os.path.join(self.session.work, "calibration.txt")
        looks = {}
        for kind in ("empty", "text"):
            if kind == "empty":
                open(path, "wb").close()
            else:
                shutil.copyfile(self.texts["calib"], path)
            label = f"{program.name}-calibration-{kind}"
            with self.started(program, path, label) as (window, _, _):
                settle(window)
                time.sleep(0.3)
                looks[kind] = window.grab_all()
                self.shot(window, label)
        empty, text = looks["empty"], looks["text"]
        if None in (empty, text) or (empty.width, empty.height) != (text.width, text.height):
            raise RuntimeError(f"{program.name}: the calibration windows differ in size")
        width = empty.width * 60 // 100  # the left part: no minimap, no counters
        lower = empty.height * 85 // 100  # above the status line
        ea, ta = empty.rows(), text.rows()

        def differing(y):
            return [x for x in range(width) if ea[y][x * 4 : x * 4 + 4] != ta[y][x * 4 : x * 4 + 4]]

        def spread(y):
            # A line of text differs along its whole length; a button that turned on or off,
            # or a counter, in a small place.
            xs = differing(y)
            return xs[-1] - xs[0] if xs else -1

        top = 0
        while top < lower and spread(top) < 200:
            top += 1
        if top >= lower:
            raise RuntimeError(f"{program.name}: the calibration text did not show")
        y, quiet = top, 0
        while y < lower and quiet < 2 and y - top < 24:
            quiet = 0 if spread(y) >= 0 else quiet + 1
            y += 1
        bottom = y - quiet
        xs = [x for row in range(top, bottom) for x in differing(row)]
        left = min(xs) + 12  # past the caret, which stands at the line's start in both
        right = min(max(xs), min(xs) + 400)
        program.probe = (left, top, max(40, right - left), bottom - top)
        probe = text.crop(*program.probe)
        program.background = collections.Counter(probe.pixels()).most_common(1)[0][0]
        if not text_shown(probe, program.background) or not 5 <= bottom - top <= 60:
            raise RuntimeError(f"{program.name}: no line of text found ({program.probe})")

    # --- the scenarios; each starts the program afresh ----------------------------------

    def open_and_work(self, program, run):
        """The big text: visible, idle, peak; PageDown x50; Find next of a missing word; a code
        page switch (Ctrl+2) where the program has one."""
        label = f"{program.name}-open-{run}"
        out = {}
        with self.started(program, self.texts["big"], label) as (window, start, load):
            out["visible"], anchor = self.wait_text(window, start)
            self.shot(window, label + "-visible")
            out["idle"] = Watch(window).run(start, anchor=anchor)["settled"]
            out["peak"] = window.process.peak_mb()
            window.activate()
            settle(window)
            page = Watch(window, track_middle=True).run(
                now(), act=lambda: window.keys(*["Next"] * 50))
            out["pagedown_view"], out["pagedown"] = page["last_moved"], page["settled"]
            self.shot(window, label + "-pagedown")
            window.keys("ctrl+Home")
            settle(window)
            out["find"], out["find_settled"] = self.find_missing(window, label)
            if program.switches_code_page:
                out.update(self.switch_code_page(window, label))
            out["foreign"] = load.cores()
        return out

    def find_missing(self, window, label):
        """F3 for a word that is nowhere in the text: (answered, settled)."""
        window.keys("ctrl+f")
        settle(window)
        window.type(MISSING_WORD)
        settle(window)
        if window.program.find_box:
            window.keys("Return")  # searches, and a message says the word is not there
            settle(window)
            window.keys("Return")  # closes the message
            settle(window)
            # The box closed too, so that F3 is answered by the search and not by the box going.
            close_boxes(window)
        result = Watch(window, baseline=looks_over(window)).run(
            now(), act=lambda: window.keys("F3"))
        self.shot(window, label + "-find")
        window.keys("Return" if window.program.find_box else "Escape")  # the message; the bar
        settle(window)
        window.activate()
        return result["answered"], result["settled"]

    def switch_code_page(self, window, label):
        """Ctrl+2 (KOI-8R read as Windows-1251): until the text shows again, idle, peak."""
        before = window.grab_middle()
        start = now()

        def shown():
            return (not window.title().startswith("Минуточку")
                    and rows_changed(before, window.grab_middle()) > 0.3)

        text = Watch(window).run(start, act=lambda: window.keys("ctrl+2"), until=shown)
        shown_at = None if text["timed_out"] else now() - start
        self.shot(window, label + "-switch")
        idle = Watch(window).run(start)
        return dict(switch=shown_at, switch_idle=idle["settled"],
                    switch_peak=window.process.peak_mb())

    def ctrl_end_at_once(self, window, start):
        visible, _ = self.wait_text(window, start)
        end = Watch(window, track_middle=True).run(now(), act=lambda: window.keys("ctrl+End"))
        return visible, end

    def ctrl_end(self, program, run):
        """Ctrl+End as soon as the big text shows."""
        label = f"{program.name}-end-{run}"
        with self.started(program, self.texts["big"], label) as (window, start, load):
            visible, end = self.ctrl_end_at_once(window, start)
            self.shot(window, label)
            return dict(end_visible=visible, end=end["moved"], end_settled=end["settled"],
                        foreign=load.cores())

    def ten_mb(self, program, run):
        """The 10 MB text: Ctrl+End as soon as it shows, then 20 keys typed in its middle."""
        label = f"{program.name}-ten-{run}"
        with self.started(program, self.texts["ten"], label) as (window, start, load):
            visible, end = self.ctrl_end_at_once(window, start)
            out = dict(ten_visible=visible, ten_end=end["moved"], ten_end_settled=end["settled"])
            settle(window)
            # To the middle: find the mark written there, then step off the selection.
            window.keys("ctrl+Home")
            settle(window)
            window.keys("ctrl+f")
            settle(window)
            window.type(MIDDLE_MARK.decode())
            settle(window)
            window.keys("Return")
            settle(window)
            if window.program.find_box:
                close_boxes(window)
            else:
                window.keys("Escape")  # the search bar
                settle(window)
            window.activate()
            window.keys("Right")
            settle(window)
            self.shot(window, label + "-middle")
            typing = Watch(window).run(now(), act=lambda: window.keys(*["x"] * 20))
            self.shot(window, label + "-typed")
            out["key_cpu"] = typing["cpu_ns"] / 20 / 1e9
            out["keys_settled"] = typing["settled"]
            out["foreign"] = load.cores()
            return out

    def long_line(self, program, run):
        """One line of 10 MB: visible, and a key (Right) answered right after."""
        label = f"{program.name}-line-{run}"
        with self.started(program, self.texts["line"], label) as (window, start, load):
            visible, _ = self.wait_text(window, start)
            self.shot(window, label + "-visible")
            picture = window.grab_all()
            watch = Watch(window, baseline={picture.data} if picture else set())
            # Only until it answers: with a line this long even a blinking caret may keep a
            # program from ever being idle.
            result = watch.run(now(), act=lambda: window.keys("Right"),
                               until=lambda: watch.answered is not None)
            self.shot(window, label + "-key")
            return dict(line_visible=visible, line_key=result["answered"], foreign=load.cores())


def wait_for_quiet(session, most_s):
    """Waits until other processes leave the machine alone for two seconds (at most `most_s`)."""
    deadline, said = now() + most_s, False
    while True:
        load = ForeignLoad(session.helper_pids())
        time.sleep(2)
        if load.cores() <= FOREIGN_LIMIT or now() > deadline:
            return
        if not said:
            print("  (waiting for other processes to leave the CPU)", flush=True)
            said = True


def make_texts(build, size_mb, folder):
    """The big text, 10 MB with a mark in its middle, one line of 10 MB, and three lines."""
    texts = {name: os.path.join(folder, name + ".txt") for name in ("big", "ten", "line", "calib")}
    write_koi_sample(build, size_mb, texts["big"])
    write_koi_sample(build, 10, texts["ten"])
    with open(texts["ten"], "rb") as f:
        ten = bytearray(f.read())
    with open(texts["line"], "wb") as f:
        f.write(bytes(ten).replace(b"\r\n", b"  "))
    with open(texts["calib"], "wb") as f:
        f.write(b"\r\n".join(bytes(ten[:4000]).split(b"\r\n")[:3]) + b"\r\n")
    middle = ten.index(b"\r\n", len(ten) // 2) + 2
    ten[middle : middle + len(MIDDLE_MARK)] = MIDDLE_MARK
    with open(texts["ten"], "wb") as f:
        f.write(ten)
    return texts


# ---------------------------------------------------------------------------------------------
# The table

ROWS = [  # key, label, unit
    ("visible", "open until the text is visible", "s"),
    ("idle", "until the CPU is idle", "s"),
    ("peak", "peak memory after the open", "MB"),
    ("end", "Ctrl+End right after the text shows: view moved", "s"),
    ("end_settled", "Ctrl+End right after the text shows: CPU idle", "s"),
    ("ten_visible", "10 MB: open until the text is visible", "s"),
    ("ten_end", "Ctrl+End right after, 10 MB: view moved", "s"),
    ("key_cpu", "a typed key in a 10 MB text: CPU per key", "ms"),
    ("keys_settled", "20 keys typed at once, 10 MB: until the CPU is idle", "s"),
    ("pagedown_view", "PageDown x50: until the view stops", "s"),
    ("pagedown", "PageDown x50: until the CPU is idle", "s"),
    ("find", "Find next (F3) of a missing word: answered", "s"),
    ("find_settled", "Find next (F3) of a missing word: CPU idle", "s"),
    ("switch", "code page switch (Ctrl+2): text shown", "s"),
    ("switch_idle", "code page switch (Ctrl+2): CPU idle", "s"),
    ("switch_peak", "peak memory after the switch", "MB"),
    ("line_visible", "one line of 10 MB: visible", "s"),
    ("line_key", "one line of 10 MB: a key (Right) answered", "s"),
]


def show(value, unit):
    if value is None:
        return "—"
    if unit == "ms":
        return f"{value * 1000:.1f} ms"
    if unit == "MB":
        return f"{value:.0f} MB"
    return f"{value:.3f} s" if value < 1 else f"{value:.2f} s"


def summary(values, unit):
    """'min / median' (memory: the largest), and the value the ratio is taken of."""
    timed_out = values.count(None)
    values = [v for v in values if v is not None]
    if not values:
        return ("timed out" if timed_out else "—"), None
    note = f" ({timed_out} timed out)" if timed_out else ""
    if unit == "MB":
        return show(max(values), unit) + note, max(values)
    middle = statistics.median(values)
    return f"{show(min(values), unit)} / {show(middle, unit)}{note}", middle


def ratio(value):
    return f"{value:.0f}" if value >= 100 else f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def print_table(figures, names, size_mb, runs, wrap):
    both = len(names) == 2
    heading = f"{size_mb} MB KOI-8R{', wrapped' if wrap else ''}, min / median of {runs}"
    print(f"\n| {heading} | " + " | ".join(names) + (" | Quorvane/Kate |" if both else " |"))
    print("|---|" + "---|" * len(names) + ("---|" if both else ""))
    for key, label, unit in ROWS:
        cells = [summary(figures[name].get(key, []), unit) for name in names]
        if all(text == "—" for text, _ in cells):
            continue
        line = f"| {label} | " + " | ".join(text for text, _ in cells)
        if both:
            q, k = cells[0][1], cells[1][1]
            line += " | " + (ratio(q / k) if q is not None and k else "—")
        print(line + " |")


# ---------------------------------------------------------------------------------------------


def quorvane_settings(wrap):
    """What the program reads at start: KOI-8R, maximised, its own default look."""
    return ("REGEDIT4\n\n[Software\\Brenmoor\\Tamsel\\Options]\n"
            '"Font"="Courier New"\n"Size"=dword:00000009\n"Charset"=dword:000000cc\n'
            '"Color"=dword:00a00000\n"FColor"=dword:00c0c0c0\n"FStyle"="000"\n'
            '"RusCode"=dword:00000002\n"Window"=dword:00000000\n'
            f'"Wrap"=dword:0000000{1 if wrap else 0}\n')


def kate_settings(wrap):
    """Kate's defaults but for wrapping, which is set as Quorvane's is."""
    return f"[KTextEditor View]\nDynamic Word Wrap={'true' if wrap else 'false'}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder holding app/quorvane")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--size-mb", type=int, default=50)
    parser.add_argument("--wrap", action="store_true", help="both programs wrap long lines")
    parser.add_argument("--only", choices=("quorvane", "kate"))
    parser.add_argument("--skip", default="", help="leave out some of: open,end,ten,line")
    parser.add_argument("--shots", help="save a screenshot of every step in this folder")
    parser.add_argument("--retries", type=int, default=2,
                        help="how often a step that other processes disturbed is run again")
    parser.add_argument("--quiet-wait", type=float, default=600,
                        help="how many seconds at most to wait for a quiet machine before a step")
    args = parser.parse_args()

    quorvane = os.path.abspath(os.path.join(args.build, "app", "quorvane"))
    if not os.access(quorvane, os.X_OK):
        sys.exit(f"no program at {quorvane}: build the quorvane target first")
    kate = shutil.which("kate")
    if not kate:
        sys.exit("kate is not installed (bench/beside_kate.sh installs it)")
    programs = [
        Program("quorvane", [quorvane],
                {".config/quorvane/user.reg": quorvane_settings(args.wrap)},
                find_box=True, switches_code_page=True),
        Program("kate", [kate, "-n", "-e", "KOI8-R"], {".config/katerc": kate_settings(args.wrap)},
                find_box=False, switches_code_page=False),
    ]
    programs = [p for p in programs if args.only in (None, p.name)]
    skip = set(filter(None, args.skip.split(",")))
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    become_subreaper()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    work = tempfile.mkdtemp(prefix="beside-kate-")

    def clean_up():
        end_descendants()
        shutil.rmtree(work, ignore_errors=True)

    def server_lost():
        print("The X server went away; ending everything.", file=sys.stderr, flush=True)
        clean_up()

    # Should the X server go, Xlib ends this process past any finally: clean up before.
    session = Session(work, on_lost=server_lost)
    try:
        print(f"Making the texts ({args.size_mb} MB, 10 MB, one line of 10 MB) ...", flush=True)
        bench = Bench(session, make_texts(args.build, args.size_mb, work), args.shots)
        session.start()
        print(f"Xvfb :{session.number}, {SCREEN_W}x{SCREEN_H}", flush=True)
        for program in programs:
            bench.calibrate(program)
            print(f"{program.name}: the first line at {program.probe} of its window", flush=True)

        figures = {p.name: collections.defaultdict(list) for p in programs}
        disturbed = []
        scenarios = [("open", bench.open_and_work), ("end", bench.ctrl_end),
                     ("ten", bench.ten_mb), ("line", bench.long_line)]
        # Run by run, the programs one after the other, so that both meet the same machine.
        for run in range(1, args.runs + 1):
            for program in programs:
                for name, scenario in scenarios:
                    if name in skip:
                        continue
                    for attempt in range(args.retries + 1):
                        wait_for_quiet(session, args.quiet_wait)
                        out = scenario(program, run)
                        foreign = out.pop("foreign")
                        print(f"  {program.name} {name} #{run}: " + ", ".join(
                            f"{k} {'—' if v is None else f'{v:.3f}'}" for k, v in out.items())
                            + f"; others used {foreign:.2f} cores", flush=True)
                        if foreign <= FOREIGN_LIMIT:
                            break
                        if attempt < args.retries:
                            print("    disturbed: once more", flush=True)
                    else:
                        disturbed.append(f"{program.name} {name} #{run}")
                    for key, value in out.items():
                        figures[program.name][key].append(value)

        print_table(figures, [p.name for p in programs], args.size_mb, args.runs, args.wrap)
        if disturbed:
            print(f"\nOther processes used over {FOREIGN_LIMIT} of a core during "
                  + ", ".join(disturbed) + ": run again on a quiet machine.")
    finally:
        session.close()
        clean_up()


if __name__ == "__main__":
    main()
