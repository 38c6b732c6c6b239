"""The comments link of a build with a web address of its own, under Wine: the address goes to the
desktop's handler for web addresses as it is, and no page is written.

  on_xvfb.sh python3 wine_open_address.py OPEN_ADDRESS.exe RECORDER.exe QT_BIN QT_PLUGINS

OPEN_ADDRESS.exe opens an address as the About dialog's link does, with the Qt for Windows in
QT_BIN and QT_PLUGINS. RECORDER.exe stands where the person's web browser stands, registered in
a fresh prefix for http and https; it is copied for the run alone.
"""

import os
import subprocess
import sys
import tempfile

from prefix import fresh_prefix, own_copy, record_of, recorded_argument, windows_path
from screen import run

ADDRESSES = [
    # A query with several fields, an escaped blank and a fragment: all of it reaches the browser.
    "http://127.0.0.1:9/comments?from=zembrik&version=2.5.8&note=a%20b#form",
    "https://zembrik.example/comments/",
]


def main():
    opener, recorder, qt_bin, qt_plugins = sys.argv[1:5]
    os.environ.update(WINEPATH=windows_path(qt_bin), QT_PLUGIN_PATH=windows_path(qt_plugins))
    failures = []
    with fresh_prefix(), tempfile.TemporaryDirectory() as pages:
        recorder = own_copy(recorder)
        for scheme in ("http", "https"):
            run("wine", "reg", "add", rf"HKCR\{scheme}\shell\open\command", "/ve", "/d",
                f'"{windows_path(recorder)}" "%1"', "/f")
        run("wineserver", "-w")
        opened = record_of(recorder)
        for address in ADDRESSES:
            if os.path.exists(opened):
                os.remove(opened)
            status = subprocess.run(["wine", opener, address, windows_path(pages)],
                                    timeout=60).returncode
            run("wineserver", "-w")
            if status != 0:
                failures.append(f"{address}: the opener reported {status}")
            elif not os.path.exists(opened):
                failures.append(f"{address}: no web browser was asked to open anything")
            elif (asked := recorded_argument(recorder)) != address:
                failures.append(f"{address}: the web browser was asked to open {asked}")
        if os.listdir(pages):
            failures.append(f"a page was written for a web address: {os.listdir(pages)}")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
