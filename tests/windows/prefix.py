"""A fresh Wine prefix for one test run, removed at its end, with Wine's server ended; what in it
is the run's own; and another run beside it."""

import contextlib
import os
import shutil
import signal
import subprocess
import tempfile

from screen import eventually, placed, run, window_process, windows

QUIET = dict(WINEDEBUG="-all",
             # Wine's menu builder would copy each shortcut and file type into this machine's
             # own desktop menus and icons, outside the prefix.
             WINEDLLOVERRIDES="winemenubuilder.exe=d")


@contextlib.contextmanager
def fresh_prefix():
    prefix = tempfile.mkdtemp(prefix="zembrik-wine.")
    os.environ.update(WINEPREFIX=prefix, **QUIET)
    try:
        run("wine", "wineboot", "--init")
        run("wineserver", "-w")
        yield prefix
    finally:
        run("wineserver", "-k", check=False)
        shutil.rmtree(prefix, ignore_errors=True)


def in_prefix(pid, prefix=None):
    """Whether the process runs in the Wine prefix, by default this run's. Wine hands the prefix
    on to every program of it, its services too, and this run's other programs were started with
    it as well; another run's programs have a prefix of their own."""
    wanted = ("WINEPREFIX=" + (prefix or os.environ["WINEPREFIX"])).encode()
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return wanted in f.read().split(b"\0")
    except OSError:
        return False


def games_running(prefix=None):
    """The processes of the prefix, by default this run's, whose program is a zembrik.exe (Wine
    puts it first in the command line)."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                program = f.read().split(b"\0")[0].strip()
        except OSError:
            continue
        if program.lower().endswith(b"zembrik.exe") and in_prefix(pid, prefix):
            found.append(int(pid))
    return found


def own_windows(name, prefix=None):
    """The visible windows whose name matches the pattern and whose program runs in the prefix,
    by default this run's: another run's windows on the same X server are not this run's."""
    return [w for w in windows(name) if (pid := window_process(w)) and in_prefix(pid, prefix)]


def own_copy(program):
    """A copy of a test's stand-in program for this run alone, in the run's prefix: what it
    leaves beside itself is then this run's, whatever other run uses the same build."""
    folder = os.path.join(os.environ["WINEPREFIX"], "test-programs")
    os.makedirs(folder, exist_ok=True)
    return shutil.copy(program, folder)


def windows_path(path):
    """A file of this machine as Wine's programs name it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def windows_variable(name):
    return run("wine", "cmd", "/c", f"echo %{name}%").strip()


def record_of(recorder):
    """The file in which the recording stand-in for a program writes its command line."""
    return os.path.abspath(recorder) + ".opened"


def recorded_argument(recorder):
    """The last argument that the recording stand-in for a program was started with."""
    with open(record_of(recorder), "rb") as f:
        line = f.read().decode("utf-16-le")
    return line.rsplit('"', 2)[-2] if line.endswith('"') else line.split()[-1]


class Beside:
    """Another run beside this one: the game, copied to a folder of its own as another build
    would be, running in two Wine prefixes of their own, one on this run's X server and one on a
    private X server. They start with the block, and must still be running at its end: a run
    counts, finds and ends only what is its own. Enter it before the run's own prefix is made, so
    that both start up at once, and wait for it before the run's first window."""

    def __init__(self, program):
        self.folder = tempfile.mkdtemp(prefix="zembrik-beside.")
        self.game = os.path.join(self.folder, "build", os.path.basename(program))
        shutil.copytree(os.path.dirname(os.path.abspath(program)), os.path.dirname(self.game))
        self.runs = {}

    def __enter__(self):
        on_xvfb = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                               "on_xvfb.sh")
        for where, wrapper in (("here", []), ("elsewhere", [on_xvfb])):
            prefix = os.path.join(self.folder, where)
            env = dict(os.environ, WINEPREFIX=prefix, **QUIET)
            self.runs[where] = prefix, subprocess.Popen(
                    wrapper + ["sh", "-c", 'wine wineboot --init && exec wine "$0"', self.game],
                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                    process_group=0)
        return self

    def wait(self):
        """Until both games run, the one on this X server moved to its lower right corner, out of
        the run's way. False where one did not start."""
        started = all(eventually(lambda: games_running(prefix), 60)
                      for prefix, _ in self.runs.values())
        here = eventually(lambda: own_windows("^Zembrik$", self.runs["here"][0]), 20)
        if not started or not here:
            return False
        width, height = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
        _, _, w, h = placed(here[0])
        run("xdotool", "windowmove", "--sync", str(here[0]), str(width - w - 10),
            str(height - h - 40), check=False)
        return True

    def gone(self):
        """Where the other run's game is no longer running."""
        return [where for where, (prefix, _) in self.runs.items() if not games_running(prefix)]

    def __exit__(self, *_):
        for prefix, process in self.runs.values():
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
