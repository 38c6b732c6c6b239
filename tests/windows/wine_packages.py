"""The Windows installer and the portable zip under Wine, as a player and an administrator use
them: a silent install, its shortcut and its entry in the list of installed programs, the
installed game played from the shortcut, a silent uninstall that leaves nothing of ours, and the
zip unpacked elsewhere and played. Real X input from outside (xdotool), on a private X server.

  on_openbox.sh python3 wine_packages.py INSTALLER.exe PORTABLE.zip RECORDER.exe VERSION
      [BUILD_PATH...]

RECORDER.exe stands where the person's web browser stands. Installed files must not name any
BUILD_PATH. Wine runs in a fresh prefix of the run's own, removed at its end.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

from check_packages import execution_levels, names_of
from prefix import fresh_prefix, games_running, own_copy, windows_variable
from screen import Shot, command, eventually, key, run
from wine_game import GameWindow, activate, check, open_comments_link, play
from wine_game import uncover, use_recording_browser, verdict

# The person's own hive: the installer asks for no administrator's rights.
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zembrik"
MACHINE_UNINSTALL_KEY = "HKLM" + UNINSTALL_KEY[len("HKCU"):]


def unix_path(path):
    return run("winepath", "-u", path)


def registry_values(key_name):
    """A registry key's values as text, or None where the key is missing."""
    status, out, _ = command("wine", "reg", "query", key_name)
    if status != 0:
        return None
    values = {}
    for line in out.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            value = parts[2]
            values[parts[0]] = str(int(value, 16)) if parts[1] == "REG_DWORD" else value
    return values


def shortcut(path):
    """What a shell link (.lnk) starts, where, and with which icon: its target's local path, its
    working folder, and its icon's file and index."""
    with open(path, "rb") as f:
        data = f.read()
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 0x4C
    if flags & 0x01:  # an item id list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # link info, with the target's local path
        size, _, info_flags, _, base = struct.unpack_from("<5I", data, at)[:5]
        if info_flags & 1:
            target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = []
    for bit in (0x04, 0x08, 0x10, 0x20, 0x40):  # name, relative path, folder, arguments, icon
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if flags & 0x80 else 1
            text = data[at + 2:at + 2 + count * width]
            strings.append(text.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0"))
            at += 2 + count * width
        else:
            strings.append(None)
    return {"target": target, "folder": strings[2], "icon": strings[4], "icon_index": icon_index}


def play_one_move(command, env, where):
    """Starts the game, lifts the cover with the instructions button, double-clicks the centre
    square and sees the computer answer. Returns the game, still running."""
    game = GameWindow(command, env, 1)
    try:
        check(uncover(game), f"{where}: the instructions button did not lift the cover")
        play(game, [4])
        def answered():
            board = game.read_board(Shot())
            return board if "C" in board else None
        board = eventually(answered, 10)
        check(board and board[4] == "P" and board.count("P") == 1 and board.count("C") == 1,
              f"{where}: a double-click on the centre gave the board {board}")
        return game
    except BaseException:
        game.end()
        raise


def exit_game(game, where):
    game.menu(300, ["x"])
    check(eventually(lambda: not games_running(), 30), f"{where}: File > Exit left the game running")
    game.end()


def named_anywhere(root, needles):
    """The files below root whose bytes hold any of the texts, in ANSI or in UTF-16."""
    found = []
    for folder, _, files in os.walk(root):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            found += [f"{os.path.relpath(os.path.join(folder, name), root)}: {needle}"
                      for needle in names_of(data, needles)]
    return found


def ours(root):
    """Files and folders below root whose names are ours."""
    return [os.path.join(folder, name) for folder, dirs, files in os.walk(root)
            for name in dirs + files if "zembrik" in name.lower()]


def main():
    installer, portable, recorder, version, *build_paths = sys.argv[1:]
    with open(portable, "rb") as f:
        members = sorted(m for m in zipfile.ZipFile(f).namelist() if not m.endswith("/"))
    top = members[0].split("/")[0]
    shipped = sorted(m[len(top) + 1:].lower() for m in members)

    with fresh_prefix() as prefix:
        recorder = own_copy(recorder)
        env = dict(os.environ)
        users = os.path.join(prefix, "drive_c", "users")
        print("--- a silent install", flush=True)
        status = subprocess.run(["wine", installer, "/S"]).returncode
        run("wineserver", "-w")
        check(status == 0, f"the silent install ended with status {status}")
        programs = windows_variable("LOCALAPPDATA") + r"\Programs\Zembrik"
        folder = unix_path(programs)
        installed = sorted(os.path.relpath(os.path.join(d, n), folder)
                           for d, _, names in os.walk(folder) for n in names)
        check(sorted(n.lower() for n in installed) == sorted(shipped + ["uninstall.exe"]),
              f"installed in the person's programs folder: {installed}, not what the zip holds")
        leaks = named_anywhere(folder, build_paths)
        check(not leaks, f"installed files name the build machine: {leaks}")

        print("--- its entry in the list of installed programs", flush=True)
        entry = registry_values(UNINSTALL_KEY) or {}
        size = sum(os.path.getsize(os.path.join(folder, n)) for n in installed) // 1024
        expected = {
            "DisplayName": "Zembrik", "DisplayVersion": version,
            "Publisher": "The Zembrik developers", "DisplayIcon": programs + r"\zembrik.exe,0",
            "InstallLocation": programs,
            "UninstallString": f'"{programs}\\Uninstall.exe"',
            "QuietUninstallString": f'"{programs}\\Uninstall.exe" /S',
            "NoModify": "1", "NoRepair": "1"}
        for name, value in expected.items():
            check(entry.get(name) == value, f"the entry's {name} is {entry.get(name)!r}, not {value!r}")
        estimated = int(entry.get("EstimatedSize", "0"))
        check(abs(estimated - size) <= len(installed),
              f"the entry's size is {estimated} KiB; the files take {size} KiB")
        check(registry_values(MACHINE_UNINSTALL_KEY) is None,
              "the entry is in the machine's hive too, not only the person's")
        with open(os.path.join(folder, "Uninstall.exe"), "rb") as f:
            levels = execution_levels(f.read())
        check(levels == ["asInvoker"], f"the uninstaller asks to run at the levels {levels}")

        print("--- the Start menu shortcut", flush=True)
        link = unix_path(windows_variable("APPDATA") +
                         r"\Microsoft\Windows\Start Menu\Programs\Zembrik.lnk")
        if check(os.path.exists(link), "no Zembrik shortcut in the Start menu"):
            made = shortcut(link)
            game_path = programs + r"\zembrik.exe"
            check(made["target"] and made["target"].lower() == game_path.lower(),
                  f"the shortcut starts {made['target']}, not {game_path}")
            check((made["folder"] or "").lower() == programs.lower(),
                  f"the shortcut starts in {made['folder']}, not {programs}")
            check((made["icon"] or "").lower() == game_path.lower() and made["icon_index"] == 0,
                  f"the shortcut's icon is {made['icon']},{made['icon_index']}")

        print("--- the installed game, from its shortcut", flush=True)
        # The person's web browser, for the comments link: the game writes its page out for it.
        opened = use_recording_browser(recorder)
        game = play_one_move(["wine", "start", "/unix", link], env, "installed")
        about = open_comments_link(game)
        if check(about, "the installed game's About dialog did not open"):
            check(eventually(lambda: os.path.exists(opened), 30),
                  "the installed game's comments link opened nothing")
            activate(about[0])
            key("Escape")
        exit_game(game, "installed")

        print("--- with the game running: neither installed over nor uninstalled", flush=True)
        game = GameWindow(["wine", "start", "/unix", link], env, 1)
        try:
            status = subprocess.run(["wine", installer, "/S"]).returncode
            check(status == 2, f"a silent install over the running game ended with status {status}")
            # The uninstaller runs from a copy of itself; "_?=" keeps it in place, to wait for
            # its exit status.
            status = subprocess.run(["wine", programs + r"\Uninstall.exe", "/S",
                                     "_?=" + programs]).returncode
            check(status == 2, f"a silent uninstall with the game running ended with status {status}")
            now = sorted(os.path.relpath(os.path.join(d, n), folder)
                         for d, _, names in os.walk(folder) for n in names)
            check(now == installed, f"with the game running, the uninstall left only {now}")
            check(registry_values(UNINSTALL_KEY) == entry,
                  "with the game running, the uninstall took the entry away")
        finally:
            exit_game(game, "running")

        print("--- a silent uninstall", flush=True)
        status = subprocess.run(["wine", programs + r"\Uninstall.exe", "/S"]).returncode
        # The uninstaller goes on from a copy of itself; Wine's server ends with the last.
        run("wineserver", "-w")
        check(status == 0, f"the silent uninstall ended with status {status}")
        if os.path.exists(folder):
            check(False, f"the program's folder is left, with {os.listdir(folder)}")
        left_over = ours(users)
        check(not left_over, f"files of ours are left: {left_over}")
        check(registry_values(UNINSTALL_KEY) is None, "the uninstall entry is left")
        exported = os.path.join(prefix, "user.reg")
        with open(exported, "rb") as f:
            check(b"zembrik" not in f.read().lower(), "the person's registry still names Zembrik")

        print("--- the portable zip, unpacked elsewhere", flush=True)
        unpacked = tempfile.mkdtemp(prefix="zembrik-portable.")
        try:
            with zipfile.ZipFile(portable) as z:
                z.extractall(unpacked)
            game = play_one_move(["wine", os.path.join(unpacked, top, "zembrik.exe")], env,
                                 "portable")
            exit_game(game, "portable")
        finally:
            shutil.rmtree(unpacked, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
