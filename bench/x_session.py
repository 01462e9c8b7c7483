"""A private X session for driving real programs: Xvfb with openbox and a D-Bus of its own,
fresh homes for the programs, and what the screen shows, read through libX11."""

import array
import ctypes
import os
import shutil
import struct
import subprocess
import time
import zlib

SCREEN_W, SCREEN_H = 1280, 900

# Every main window maximised, so that both programs show their text on the same area; dialogs
# keep their own size.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <applications>
    <application class="*" type="normal"><maximized>yes</maximized></application>
  </applications>
</openbox_config>
"""


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


class Picture:
    """A rectangle of the screen, 32 bits a pixel."""

    def __init__(self, data, width, height, stride):
        self.data, self.width, self.height, self.stride = data, width, height, stride

    def rows(self):
        w4 = self.width * 4
        return [self.data[y * self.stride : y * self.stride + w4] for y in range(self.height)]

    def pixels(self):
        values = array.array("I")
        for row in self.rows():
            values.frombytes(row)
        return values

    def crop(self, x, y, w, h):
        rows = [self.data[(y + r) * self.stride + x * 4 : (y + r) * self.stride + (x + w) * 4]
                for r in range(h)]
        return Picture(b"".join(rows), w, h, w * 4)

    def save_png(self, path):
        raw = bytearray()
        for row in self.rows():
            raw.append(0)
            for i in range(0, len(row), 4):
                raw += bytes((row[i + 2], row[i + 1], row[i]))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body)))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


def rows_changed(a, b):
    """The share of rows that differ between two pictures of the same rectangle."""
    if a is None or b is None or (a.width, a.height) != (b.width, b.height):
        return 1.0
    ra, rb = a.rows(), b.rows()
    return sum(1 for x, y in zip(ra, rb) if x != y) / max(1, len(ra))


class Display:
    """A connection to an X server for window geometry and screen contents."""

    def __init__(self, name, on_lost=None):
        """`on_lost` is called when the server goes away, just before Xlib ends the process."""
        self.x = x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_int, ctypes.c_int] + [ctypes.c_void_p] * 3
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window that goes away between two calls is not worth dying for.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._handler = handler_type(lambda display, event: 0)
        x.XSetErrorHandler(self._handler)
        io_handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)
        self._io_handler = io_handler_type(lambda display: (on_lost and on_lost()) or 0)
        x.XSetIOErrorHandler(self._io_handler)
        self.dpy = x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)
        self.root = x.XDefaultRootWindow(self.dpy)

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen, or None when it is gone."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        gx, gy, sx, sy = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(gx),
                                   ctypes.byref(gy), ctypes.byref(w), ctypes.byref(h),
                                   ctypes.byref(border), ctypes.byref(depth)):
            return None
        if not self.x.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(sx),
                                            ctypes.byref(sy), ctypes.byref(child)):
            return None
        return sx.value, sy.value, w.value, h.value

    def grab(self, x, y, w, h):
        """What the screen shows in a rectangle (clipped to the screen), windows over it
        included."""
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(SCREEN_W, x + w), min(SCREEN_H, y + h)
        if x1 <= x0 or y1 <= y0:
            return None
        image = self.x.XGetImage(self.dpy, self.root, x0, y0, x1 - x0, y1 - y0, 0xFFFFFFFF, 2)
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError("the screen is not 32 bits a pixel")
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            return Picture(data, im.width, im.height, im.bytes_per_line)
        finally:
            self.x.XFree(image.contents.data)
            self.x.XFree(image)


def xdotool(*args, env):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          start_new_session=True).stdout


class Session:
    """A private X server (on a display number no one uses) with a window manager and a
    session D-Bus, and a new home for every program started in it. Everything runs in sessions
    of its own, so that Ctrl+C in a terminal reaches only the script, which then ends it all."""

    def __init__(self, work, on_lost=None):
        self.work = work
        self.on_lost = on_lost
        self.number = None
        self.display = None
        self.server = self.wm = self.bus = None
        self.bus_address = None
        self.env = None
        self.homes = 0

    def start(self):
        for number in range(200, 400):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0",
                                       f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      start_new_session=True)
            for _ in range(100):
                if server.poll() is not None:  # another took the number meanwhile
                    break
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    try:
                        self.display = Display(f":{number}", self.on_lost)
                        break
                    except RuntimeError:
                        pass
                time.sleep(0.05)
            if self.display:
                self.number, self.server = number, server
                break
            server.kill()
            server.wait()
        if not self.display:
            raise RuntimeError("no free display number for Xvfb")
        self.env = self.fresh_env("session")
        rc = os.path.join(self.work, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC)
        self.wm = subprocess.Popen(["openbox", "--config-file", rc, "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        bus = os.path.join(self.work, "bus")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + bus], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        for _ in range(100):
            if os.path.exists(bus):
                break
            time.sleep(0.05)
        self.bus_address = "unix:path=" + bus
        time.sleep(0.5)  # the window manager takes the screen

    def helper_pids(self):
        return [p.pid for p in (self.server, self.wm, self.bus) if p]

    def close(self):
        if self.display:
            self.display.close()
            self.display = None

    def fresh_env(self, label, home_files=None, caches=None):
        """The environment for a program with a new, private HOME and XDG folders, holding
        `home_files` (path under HOME -> text). `caches`, when given, is a cache folder to start
        from, so that a program does not build its caches anew at every start, as it would not
        on a user's machine."""
        self.homes += 1
        base = os.path.join(self.work, f"home-{self.homes}-{label}")
        if caches and os.path.isdir(caches):
            shutil.copytree(caches, base + "/.cache", symlinks=True)
        kept = ("PATH", "LANG", "LC_ALL", "LANGUAGE", "TERM", "USER", "LOGNAME", "SHELL")
        env = {k: v for k, v in os.environ.items() if k in kept}
        env.setdefault("LANG", "C.UTF-8")
        env.update(HOME=base, XDG_CONFIG_HOME=base + "/.config",
                   XDG_DATA_HOME=base + "/.local/share", XDG_CACHE_HOME=base + "/.cache",
                   XDG_STATE_HOME=base + "/.local/state", XDG_RUNTIME_DIR=base + "/run",
                   TMPDIR=base + "/tmp", DISPLAY=f":{self.number}", QT_QPA_PLATFORM="xcb",
                   XDG_SESSION_TYPE="x11")
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                       "XDG_RUNTIME_DIR", "TMPDIR"):
            os.makedirs(env[folder], exist_ok=True)
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        for relative, text in (home_files or {}).items():
            path = os.path.join(base, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return env
