"""A fresh Wine prefix for one test run, removed at its end, with Wine's server ended."""

import contextlib
import os
import shutil
import tempfile

from screen import run


@contextlib.contextmanager
def fresh_prefix():
    prefix = tempfile.mkdtemp(prefix="zembrik-wine.")
    # Wine's menu builder would copy each shortcut and file type into this machine's own desktop
    # menus and icons, outside the prefix.
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all",
                      WINEDLLOVERRIDES="winemenubuilder.exe=d")
    try:
        run("wine", "wineboot", "--init")
        run("wineserver", "-w")
        yield prefix
    finally:
        run("wineserver", "-k", check=False)
        shutil.rmtree(prefix, ignore_errors=True)


def windows_path(path):
    """A file of this machine as Wine's programs name it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def record_of(recorder):
    """The file in which the recording stand-in for a program writes its command line."""
    return os.path.abspath(recorder) + ".opened"


def recorded_argument(recorder):
    """The last argument that the recording stand-in for a program was started with."""
    with open(record_of(recorder), "rb") as f:
        line = f.read().decode("utf-16-le")
    return line.rsplit('"', 2)[-2] if line.endswith('"') else line.split()[-1]
