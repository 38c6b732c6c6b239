"""What a person sees on the X server and does there: the screen read back with xwd, windows found
and input given with xdotool. Shared by the tests that drive a program from outside."""

import struct
import subprocess
import tempfile
import time
import zlib


def command(*args):
    """Runs the command to its own end: its exit status, and what it wrote to its output and to
    its error output. Both go to files, not pipes, and only the command itself is waited for: a
    program that it starts may hold its output open for much longer (Wine's services, started
    with the first Wine program to run while a prefix's server is down, hold that program's
    output for as long as any program of the prefix runs)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(args, stdout=out, stderr=err).returncode
        out.seek(0)
        err.seek(0)
        return (status, out.read().decode(errors="replace"), err.read().decode(errors="replace"))


def run(*args, check=True):
    """The command's output, once it has ended; with check, it must end with status 0."""
    status, out, err = command(*args)
    if check and status:
        error = subprocess.CalledProcessError(status, args, out, err)
        error.add_note(f"its error output: {err.strip()!r}")
        raise error
    return out.strip()


def eventually(condition, seconds=20.0, pause=0.1):
    """The condition's first true value within the time, else None: programs work on their own
    time."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(pause)


def windows(name):
    """The visible windows whose name matches the pattern, as X window ids."""
    out = run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
    return [int(w) for w in out.split()]


def window_process(window):
    """The process that made the window, as its _NET_WM_PID names it; None where it names none."""
    out = run("xdotool", "getwindowpid", str(window), check=False)
    return int(out) if out.isdigit() else None


def placed(window):
    """Where the window's own area lies on the screen, inside any frame a window manager put
    around it: left, top, width, height."""
    info = dict(line.strip().split(": ", 1) for line in
                run("xwininfo", "-id", str(window)).splitlines() if ": " in line)
    return tuple(int(info[k]) for k in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def key(*keys):
    run("xdotool", "key", "--delay", "50", *keys)


def pointer():
    """Where the mouse pointer is on the screen."""
    out = dict(line.split("=", 1) for line in
               run("xdotool", "getmouselocation", "--shell").splitlines() if "=" in line)
    return int(out["X"]), int(out["Y"])


def click(x, y, button=1, repeat=1):
    # xdotool's --sync waits for the pointer to move, for 15 s where it is there already.
    if pointer() != (x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y))
    time.sleep(0.05)
    run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))


class Shot:
    """The whole screen at one moment, as 0xRRGGBB pixels."""

    def __init__(self):
        data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
        header = struct.unpack(">25I", data[:100])
        header_size, fmt, depth, self.width, self.height = header[0], header[2], header[3], header[4], header[5]
        byte_order, bits_per_pixel, self.stride, ncolors = header[7], header[11], header[12], header[19]
        if fmt != 2 or bits_per_pixel not in (24, 32):
            raise RuntimeError(f"unexpected screen format {fmt}, {bits_per_pixel} bits a pixel")
        self._bytes = bits_per_pixel // 8
        self._little = byte_order == 0
        self._pixels = data[header_size + 12 * ncolors:]

    def pixel(self, x, y):
        at = y * self.stride + self._bytes * x
        b = self._pixels[at:at + self._bytes]
        return (b[2] << 16 | b[1] << 8 | b[0]) if self._little else (b[-3] << 16 | b[-2] << 8 | b[-1])

    def region(self, x, y, width, height):
        """The rectangle's pixels, row by row, as one comparable tuple."""
        return tuple(self.pixel(x + i, y + j) for j in range(height) for i in range(width))

    def save(self, path, x=0, y=0, width=None, height=None):
        """A part of the screen as a PNG picture, for the person reading a failure."""
        width = width or self.width - x
        height = height or self.height - y
        rows = b"".join(
            b"\0" + bytes(c for i in range(width) for p in [self.pixel(x + i, y + j)]
                          for c in (p >> 16, p >> 8 & 255, p & 255))
            for j in range(height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body)))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
