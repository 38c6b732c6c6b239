"""The Windows game under Wine, on a private X server, played as a person plays it: real X input
from outside (xdotool), and what the screen shows read back from the X server. The board is the
program's own drawing, so it must match the Linux build's pixel for pixel; that build is played
beside it on the same screen.

  on_openbox.sh python3 wine_game.py WINDOWS_GAME.exe LINUX_GAME MARKER.exe RECORDER.exe
      CLIPBOARD.exe [SCALE [--beside]]

MARKER.exe is a stand-in for the system-information tool: it leaves "MARKER.exe.ran" behind.
RECORDER.exe stands where the person's web browser stands: it writes its command line to
"RECORDER.exe.opened". Each is copied for the run alone, so that what it leaves is the run's.
CLIPBOARD.exe prints the text on the Windows clipboard.
SCALE 2 runs both at 192 dpi (Wine's screen setting; Qt's scale factor on Linux). Wine runs in
a fresh prefix of the run's own, removed at its end. With --beside, another run's game runs
meanwhile in prefixes of its own, on this X server and on another, and is left running.
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

from prefix import Beside, fresh_prefix, games_running, own_copy, own_windows as windows
from prefix import record_of, recorded_argument, windows_path, windows_variable
from screen import Shot, click, eventually, key, placed, run

TWIPS_PER_PIXEL = 15
CLIENT = (4215, 3750)  # the game window's client area, in twips
COMMAND1 = (1320, 1080, 1335, 1335)  # the instructions button
ABOUT_LABEL1 = (1440, 2160, 3255, 255)  # the About dialog's comments link
LABEL2 = (360, 1080, 3375, 1095)  # "DRAW"
CELL = (1095, 975)
CELLS = [(240 + 1320 * (n % 3), 120 + 1200 * (n // 3)) for n in range(9)]
BOARD = (240, 120, 3720, 3360)  # the squares and every line through them
LINE1_X, LINE2_X, GRID_TOP, GRID_BOTTOM = 1440, 2760, 120, 3480
PLAYER, COMPUTER = 0xFFFF00, 0xC0C0C0  # yellow face; light grey tile, the cross's alone
RED = 0xFF0000

GAMES = [  # squares in reading order from 0, the board after, and how it ends
    ([0, 1, 6, 5, 7], "PPCCCPPPC", "draw"),
    ([0, 1, 3], "PPCPC.C..", "computer"),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)
        Shot().save(f"wine_game-failure-{len(failures)}.png")
    return condition


def verdict():
    """The run's exit status, once every check has been made."""
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("every check held")
    return 0


class GameWindow:
    """One running game, its window and where its client area lies on the screen."""

    def __init__(self, command, env, scale):
        self.scale = scale
        # To a file, not a pipe: Wine's services, started with the game, would hold a pipe open.
        errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=errors)
        ids = eventually(lambda: windows("^Zembrik$"), 60)
        if not ids:
            self.process.kill()
            self.process.wait()
            errors.seek(0)
            raise SystemExit(f"FAIL: {command[-1]} showed no window: "
                             f"{errors.read().decode(errors='replace')}")
        errors.close()
        self.window = ids[0]
        # The client area ends the window, under the menu bar.
        left, top, *size = placed(self.window)
        self.size = tuple(size)
        width, height = self.px(CLIENT[0]), self.px(CLIENT[1])
        self.origin = (left + (self.size[0] - width) // 2, top + self.size[1] - height)

    def px(self, twips):
        return round(twips * self.scale / TWIPS_PER_PIXEL)

    def at(self, x, y):
        """A point of the client area, in twips, on the screen."""
        return self.origin[0] + self.px(x), self.origin[1] + self.px(y)

    def rect(self, r):
        x, y = self.at(r[0], r[1])
        return x, y, self.px(r[0] + r[2]) - self.px(r[0]), self.px(r[1] + r[3]) - self.px(r[1])

    def centre(self, r):
        x, y, w, h = self.rect(r)
        return x + w // 2, y + h // 2

    def cell(self, n):
        return self.centre((*CELLS[n], *CELL))

    def board(self, shot, end=None):
        """The board's pixels; after a draw, without the banner's, whose letters are the font's
        and so the platform's."""
        x, y, w, h = self.rect(BOARD)
        pixels = shot.region(x, y, w, h)
        if end != "draw":
            return pixels
        bx, by, bw, bh = self.rect(LABEL2)
        return tuple(p for n, p in enumerate(pixels)
                     if not (bx <= x + n % w < bx + bw and by <= y + n // w < by + bh))

    def read_board(self, shot):
        """The nine squares as P, C and . (empty), from their pixels."""
        def piece(n):
            x, y, w, h = self.rect((*CELLS[n], *CELL))
            colours = set(shot.region(x, y, w, h))
            return "P" if PLAYER in colours else "C" if COMPUTER in colours else "."
        return "".join(piece(n) for n in range(9))

    def focus(self):
        activate(self.window)

    def menu(self, title_x, item_keys):
        """Opens a menu of the menu bar with the mouse, then picks its item by its access key."""
        self.focus()
        x, y = self.at(title_x, 0)
        click(x, y - self.px(150))
        time.sleep(0.5)
        key(*item_keys)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def uncover(game):
    """The instructions button lifts the cover; a double-click on it plays nothing."""
    check(not grid_shown(game), "the board shows through the cover")
    click(*game.centre(COMMAND1), repeat=2)
    return eventually(lambda: grid_shown(game), 10)


def grid_shown(game):
    shot = Shot()
    x, top = game.at(LINE1_X, GRID_TOP)
    _, bottom = game.at(LINE1_X, GRID_BOTTOM)
    return all(shot.pixel(x, y) == 0 for y in range(top + 2, bottom - 2, 7))


def activate(window):
    """Brings the window forward with the keyboard, as a click on its title bar does."""
    run("xdotool", "windowactivate", "--sync", str(window), check=False)
    active = eventually(lambda: run("xdotool", "getactivewindow", check=False) == str(window), 5)
    time.sleep(0.3)  # the program hears of it after the window manager
    return active


def title_boxes(window):
    """The boxes that a window's Motif hints allow on its title bar, where they also allow the
    function."""
    out = run("xprop", "-id", str(window), "_MOTIF_WM_HINTS", check=False)
    flags, functions, decorations = (int(v, 16) for v in out.split("=")[1].split(",")[:3])
    if flags & 3 != 3:
        return {"unknown"}
    boxes = {"close": (0x20, 0), "minimise": (0x08, 0x20), "maximise": (0x10, 0x40)}
    return {name for name, (function, decoration) in boxes.items()
            if functions & function and (not decoration or decorations & decoration)}


def drawn_text(window):
    """Whether the window shows what a message box shows: a light face, and dark text on it above
    its button."""
    x, y, w, h = placed(window)
    pixels = Shot().region(x, y, w, h)
    light = sum(1 for p in pixels if min(p >> 16, p >> 8 & 255, p & 255) >= 0xC0)
    text = sum(1 for p in pixels[:w * (h * 2 // 5)] if max(p >> 16, p >> 8 & 255, p & 255) < 0x60)
    return light > len(pixels) * 3 // 4 and text > 0


def moved_into_view(window):
    """Wine (8.0 and 10.0) leaves a window that opens wholly inside another of the same program's
    windows black until it moves; a bare Win32 program does the same. A person would drag it
    aside, here to the screen's corner, clear of the program's windows; then it must show its
    text."""
    run("xdotool", "windowmove", "--sync", str(window), "0", "0", check=False)
    return eventually(lambda: drawn_text(window), 5)


def use_recording_browser(recorder):
    """Registers the recorder as the person's web browser for .html files, with nothing recorded
    yet; returns the file that it records to."""
    opened = record_of(recorder)
    if os.path.exists(opened):
        os.remove(opened)
    run("wine", "reg", "add", r"HKCR\.html", "/ve", "/d", "htmlfile", "/f")
    run("wine", "reg", "add", r"HKCR\htmlfile\shell\open\command", "/ve", "/d",
        f'"{windows_path(recorder)}" "%1"', "/f")
    return opened


def open_comments_link(game):
    """Help > About by its access keys, then a click on the dialog's comments link. Returns the
    dialog's windows, none where it did not open."""
    def placed_dialog():
        # A window found may be gone by the time it is measured: Wine can make a window's X
        # window again while it is being shown.
        for window in windows("^About Zembrik$"):
            try:
                return window, placed(window)
            except subprocess.CalledProcessError:
                pass
        return None

    game.focus()
    key("alt+h", "a")
    found = eventually(placed_dialog, 20)
    if not found:
        return []
    about, (left, top, _, _) = found
    x, y, w, h = ABOUT_LABEL1
    click(left + game.px(x + w // 2), top + game.px(y + h // 2))
    return [about]


def remove(path):
    """The file or folder gone, with all in it."""
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def play(game, moves):
    for n in moves:
        click(*game.cell(n), repeat=2)
        time.sleep(0.4)


def main():
    beside = Beside(sys.argv[1]) if "--beside" in sys.argv[7:] else None
    with beside or contextlib.nullcontext(), fresh_prefix():
        return play_everything(beside)


def play_everything(beside):
    windows_game, linux_game = sys.argv[1:3]
    marker, recorder = own_copy(sys.argv[3]), own_copy(sys.argv[4])
    clipboard = sys.argv[5]
    scale = int(sys.argv[6]) if len(sys.argv) > 6 else 1
    if beside:
        check(beside.wait(), "the other run's games did not start")
    env = dict(os.environ)
    linux_env = dict(env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=str(scale))
    wine = ["wine", windows_game]

    print(f"--- the Linux build at scale {scale}: the boards to match", flush=True)
    reference = {}
    linux = GameWindow([linux_game], linux_env, scale)
    check(uncover(linux), "the Linux build's cover did not lift")
    for moves, _, end in GAMES:
        play(linux, moves)
        reference[end] = linux.board(Shot(), end)
        key("F2")
        time.sleep(0.5)
    linux.end()

    print("--- the Windows build: its window, its cover and its button", flush=True)
    # The screen's dots per inch, as Windows' display settings give them.
    run("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
        "/d", str(96 * scale), "/f")
    run("wineserver", "-w")
    game = GameWindow(wine, env, scale)
    check(game.size[0] >= game.px(CLIENT[0]) and game.size[1] > game.px(CLIENT[1]),
          f"the window is {game.size}, smaller than its client area at scale {scale}")
    check(uncover(game), "the instructions button did not lift the cover")
    check(game.read_board(Shot()) == ".........", "the double-click on the button played")

    for moves, expected, end in GAMES:
        print(f"--- a whole game by double-clicks, ending in a {end} win"
              if end != "draw" else "--- a whole game by double-clicks, ending in a draw",
              flush=True)
        play(game, moves)
        shot = Shot()
        check(game.read_board(shot) == expected,
              f"the board reads {game.read_board(shot)}, not {expected}")
        check(game.board(shot, end) == reference[end],
              f"the board after the {end} game differs from the Linux build's")
        # Locked: a double-click on a free square changes nothing.
        free = expected.index(".") if "." in expected else 4
        click(*game.cell(free), repeat=2)
        time.sleep(0.5)
        check(game.board(Shot(), end) == reference[end],
              "the board took a move after the game ended")
        game.focus()
        key("F2")
        check(eventually(lambda: game.read_board(Shot()) == ".........", 5),
              "F2 did not start a new game")

    print("--- the File menu by mouse and by keys: New", flush=True)
    play(game, [4])
    game.menu(300, ["n"])
    check(eventually(lambda: game.read_board(Shot()) == ".........", 5),
          "File > New by the mouse did not start a new game")
    play(game, [4])
    game.focus()
    key("alt+f", "n")
    check(eventually(lambda: game.read_board(Shot()) == ".........", 5),
          "Alt+F, N did not start a new game")

    print("--- the About dialog: Help > About by mouse and by keys, OK and Escape", flush=True)
    for how, close in (("mouse", "Return"), ("keys", "Escape")):
        if how == "mouse":
            game.menu(900, ["a"])
        else:
            game.focus()
            key("alt+h", "a")
        about = eventually(lambda: windows("^About Zembrik$"), 20)
        if not check(about, f"Help > About by {how} opened no dialog"):
            continue
        if how == "mouse":
            # Wine gives the window manager the title-bar boxes of the Windows styles that Qt set.
            boxes = title_boxes(game.window)
            check(boxes == {"close", "minimise"}, f"the game window's title bar has {boxes}")
            boxes = title_boxes(about[0])
            check(boxes == {"close"}, f"the About dialog's title bar has {boxes}")
        activate(about[0])
        key(close)
        check(eventually(lambda: not windows("^About Zembrik$"), 10),
              f"{close} did not close the About dialog")

    print("--- System Info: unavailable with nothing set, then started from the registry",
          flush=True)
    game.focus()
    key("alt+h", "a")
    about = eventually(lambda: windows("^About Zembrik$"), 20)
    if check(about, "the About dialog did not open again"):
        activate(about[0])
        key("alt+s")
        message = eventually(lambda: [w for w in windows("^Zembrik$") if w != game.window], 20)
        if check(message, "System Info... with nothing set showed no message"):
            check(eventually(lambda: drawn_text(message[0]), 2) or moved_into_view(message[0]),
                  "the System Info message shows no text on its face")
            activate(message[0])
            key("Return")
            check(eventually(lambda: windows("^Zembrik$") == [game.window], 10),
                  "the message stayed")
        tool = "Z:" + os.path.abspath(marker).replace("/", "\\")
        ran = os.path.abspath(marker) + ".ran"
        if os.path.exists(ran):
            os.remove(ran)
        run("wine", "reg", "add", r"HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO", "/v", "PATH",
            "/d", tool, "/f")
        activate(about[0])
        key("alt+s")
        check(eventually(lambda: os.path.exists(ran), 30),
              "System Info... did not start the tool the registry names")
        run("wine", "reg", "delete", r"HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO", "/f",
            check=False)
        activate(about[0])
        key("Escape")

    print("--- the comments link: the built-in page, in the person's own web browser, made"
          " afresh over an old one", flush=True)
    opened = use_recording_browser(recorder)
    data = run("winepath", "-u", windows_variable("LOCALAPPDATA") + r"\zembrik")
    os.makedirs(data, exist_ok=True)
    old = os.path.join(data, "comments.html")
    with open(old, "w") as f:
        f.write("x" * 100000)
    os.chmod(old, 0o666)
    about = open_comments_link(game)
    if check(about, "the About dialog did not open for the link"):
        if check(eventually(lambda: os.path.exists(opened), 30),
                 "the link asked no web browser to open anything"):
            asked = recorded_argument(recorder)
            page = run("winepath", "-u", asked)
            check(os.path.samefile(page, old),
                  f"the browser was asked to open {asked}, not the page in the person's data")
            with open(page, encoding="utf-8") as f:
                text = f.read()
            check(text.startswith("<!DOCTYPE html>") and "<title>Zembrik comments</title>" in text
                  and 'action="mailto:' in text and "x" * 100 not in text,
                  "the page written out is not the comments page with its mail form")
            # Wine keeps a file's rights in its mode: an old file written into keeps its own.
            mode = os.stat(page).st_mode & 0o777
            check(mode & 0o027 == 0, f"the page is open to others: its mode is {mode:o}")
        activate(about[0])
        key("Escape")

    for what, in_the_way in (("a file where the data folder would be made", data),
                             ("a folder where the page would be", old)):
        print(f"--- the comments link with {what}: nothing opened, and a message", flush=True)
        if os.path.exists(opened):
            os.remove(opened)
        remove(data)
        os.makedirs(os.path.dirname(in_the_way), exist_ok=True)
        if in_the_way == data:
            with open(in_the_way, "w") as f:
                f.write("in the way")
        else:
            os.mkdir(in_the_way)
        about = open_comments_link(game)
        if not check(about, "the About dialog did not open for the link"):
            continue
        message = eventually(lambda: [w for w in windows("^Zembrik$") if w != game.window], 20)
        if check(message, f"the link with {what} showed no message"):
            activate(message[0])
            key("ctrl+c")  # a message box puts its title and text on the clipboard
            said = eventually(lambda: run("wine", clipboard, check=False), 10) or ""
            check("The comments page could not be opened in your web browser." in said,
                  f"the link's message says {said!r}")
        shown = [w for w in windows(".") if w not in [game.window, *about, *(message or [])]]
        check(not os.path.exists(opened) and not shown,
              f"the link with {what} opened something: windows {shown}")
        if message:
            activate(message[0])
            key("Return")
            check(eventually(lambda: windows("^Zembrik$") == [game.window], 10),
                  "the link's message stayed")
        activate(about[0])
        key("Escape")
    remove(data)

    print("--- File > Exit ends the program", flush=True)
    game.menu(300, ["x"])
    try:
        status = game.process.wait(30)
        check(status == 0, f"the game ended with status {status}")
    except subprocess.TimeoutExpired:
        check(False, "File > Exit did not end the game")
        game.end()
    check(not games_running(), "a zembrik.exe process is left")
    if beside:
        check(not beside.gone(), f"the other run's game has ended: {beside.gone()}")
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
