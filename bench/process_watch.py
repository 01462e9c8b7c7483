"""Processes seen from outside: CPU time and memory from /proc, and ending every process a
script started, orphans included."""

import collections
import ctypes
import os
import signal
import subprocess
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


def now():
    return time.monotonic()


class Process:
    """CPU time and memory of one running process."""

    def __init__(self, pid):
        self.pid = pid

    def cpu_ns(self):
        """CPU time of its threads now running, in nanoseconds (a thread that ended takes its
        time with it)."""
        total = 0
        try:
            tasks = os.listdir(f"/proc/{self.pid}/task")
        except OSError:
            return 0
        for task in tasks:
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
        return total

    def cpu_ticks(self):
        """CPU time of the whole process, ended threads included, in clock ticks."""
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, ValueError, IndexError):
            return 0

    def peak_mb(self):
        """The most memory it held at once (VmHWM)."""
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) / 1024
        except OSError:
            pass
        return None

    def alive(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except OSError:
            return False


def machine_busy_ticks():
    """CPU time the whole machine spent working, in clock ticks."""
    with open("/proc/stat") as f:
        fields = [int(v) for v in f.readline().split()[1:]]
    # user nice system idle iowait irq softirq steal
    return sum(fields[i] for i in (0, 1, 2, 5, 6, 7) if i < len(fields))


class ForeignLoad:
    """How much CPU processes not ours used over a while (a build, another test), in cores."""

    def __init__(self, helper_pids):
        self.helper_pids = helper_pids  # the X server and the like, which work for us
        self.start = now()
        self.busy = machine_busy_ticks()
        self.ours = self._own_ticks()
        self.programs = []

    def add(self, pid):
        """A program measured meanwhile; read it before it ends."""
        self.programs.append((pid, Process(pid).cpu_ticks()))

    def _own_ticks(self):
        # This script and what it ran to its end (xdotool); the programs are read while they run.
        t = os.times()
        own = (t.user + t.system + t.children_user + t.children_system) * CLK_TCK
        return own + sum(Process(pid).cpu_ticks() for pid in self.helper_pids)

    def cores(self):
        elapsed = max(now() - self.start, 1e-3)
        ours = self._own_ticks() - self.ours
        ours += sum(Process(pid).cpu_ticks() - ticks for pid, ticks in self.programs)
        return max(0.0, (machine_busy_ticks() - self.busy - ours) / CLK_TCK / elapsed)


def become_subreaper():
    """Orphans of what this process starts become its children, so that it can end them."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_CHILD_SUBREAPER = 36
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def descendants(root_pid):
    children = collections.defaultdict(list)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children[ppid].append(int(entry))
    found, todo = [], [root_pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_descendants():
    """Ends every process this one started, asking first and then forcing."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = descendants(os.getpid())
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = now() + 3
        while now() < deadline and descendants(os.getpid()):
            reap()
            time.sleep(0.05)
    reap()


def kill_tree(proc):
    """Ends a started program at once, and whatever it started."""
    for pid in descendants(proc.pid) + [proc.pid]:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        pass
    reap()
