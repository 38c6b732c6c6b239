"""What the Windows packages hold, read without running them: every library that the program and
its plugins import is shipped beside it or is part of Windows; every library shipped is loaded;
no file names a folder of the machine that built it; and the installer asks to run with the
rights of whoever starts it. Prints each file's size.

  check_packages.py INSTALLER.exe PORTABLE.zip OBJDUMP [BUILD_PATH...]
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

# Windows' own libraries, which every Windows 10 and 11 has: what Qt and the MinGW-w64 C runtime
# import. The API sets (api-ms-win-*) are names that Windows itself resolves.
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d9.dll", "d3d11.dll", "d3d12.dll",
    "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "mpr.dll",
    "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shcore.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll",
    "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
}
# Where Qt looks for the plugins it loads by name, beside the program.
PLUGIN_FOLDERS = {"platforms", "styles", "imageformats"}


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines()
            if line.strip().startswith("DLL Name:")]


def names_of(data, needles):
    return [n for n in needles if n.encode() in data or n.encode("utf-16-le") in data]


def execution_levels(data):
    """The execution levels that a program's manifests request: "asInvoker" runs it with the
    rights of whoever starts it, where "requireAdministrator" and "highestAvailable" have Windows
    ask for an administrator's consent first. A program's manifest is stored uncompressed among
    its resources."""
    levels = []
    for manifest in re.findall(rb"<assembly\b.*?</assembly>", data, re.DOTALL):
        for element in ET.fromstring(manifest).iter():
            if element.tag.rsplit("}", 1)[-1] == "requestedExecutionLevel":
                levels.append(element.get("level"))
    return levels


def main():
    installer, portable, objdump, *build_paths = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as unpacked:
        with zipfile.ZipFile(portable) as z:
            z.extractall(unpacked)
        tops = os.listdir(unpacked)
        if len(tops) != 1:
            print(f"FAIL: the zip holds {tops}, not one folder")
            return 1
        top = os.path.join(unpacked, tops[0])
        files = sorted(os.path.relpath(os.path.join(d, n), top)
                       for d, _, names in os.walk(top) for n in names)
        shipped = {os.path.basename(f).lower() for f in files if "/" not in f}
        binaries = [f for f in files if f.lower().endswith((".exe", ".dll"))]

        imported_by = {}
        for name in binaries:
            for dll in imports(objdump, os.path.join(top, name)):
                imported_by.setdefault(dll.lower(), []).append(name)
        for dll, users in sorted(imported_by.items()):
            if dll not in shipped and dll not in WINDOWS_DLLS and not dll.startswith("api-ms-win-"):
                failures.append(f"{dll}, imported by {', '.join(users)}, is neither shipped "
                                "nor part of Windows")
        for name in binaries:
            folder = os.path.dirname(name)
            if name.lower().endswith(".dll") and folder not in PLUGIN_FOLDERS \
                    and name.lower() not in imported_by:
                failures.append(f"{name} is shipped, but nothing imports it")

        with open(installer, "rb") as f:
            levels = execution_levels(f.read())
        if levels != ["asInvoker"]:
            failures.append(f"the installer asks to run at the levels {levels}, not as its "
                            "invoker: a game installed for one person needs no administrator")

        for name in files + [None]:
            path = os.path.join(top, name) if name else installer
            with open(path, "rb") as f:
                found = names_of(f.read(), build_paths)
            if found:
                failures.append(f"{name or os.path.basename(installer)} names {', '.join(found)}")

        for name in files:
            print(f"{os.path.getsize(os.path.join(top, name)):>10}  {name}")
        unpacked_size = sum(os.path.getsize(os.path.join(top, n)) for n in files)
    print(f"{unpacked_size:>10}  the folder, unpacked")
    print(f"{os.path.getsize(portable):>10}  {os.path.basename(portable)}")
    print(f"{os.path.getsize(installer):>10}  {os.path.basename(installer)}")

    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
