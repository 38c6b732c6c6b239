#!/usr/bin/env bash
# Installs what is missing (the whole test set), builds the release build with its benchmarks (it
# has no tests), then builds and runs every test: in the normal build; in a build without Qt, with
# clang, of the engine and the registry reader, whose fuzz target runs for a bounded time
# (libFuzzer); in the build with AddressSanitizer and UndefinedBehaviorSanitizer; and, where
# MinGW-w64 and Wine are installed, in the Windows build under Wine: the whole game with its
# installer, against Qt for Windows built from this release's own source. That Qt is built once,
# into a cache (scripts/qt-windows.sh); the first time, it is built at the lowest priority beside
# everything else, and the Windows leg, last, waits for it. With --cached-qt, it is not built:
# without it, the Windows leg covers only the parts without Qt (windows-cross). The last lines are
# ctest's.
#   scripts/test.sh [--cached-qt]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --tests

# The release build holds no tests, but it is the one that is played, installed and packaged, and
# GCC warns at its -O3 where it does not at -O2; so it is built, with warnings as errors, with the
# benchmarks (the bench preset: the release build and them).
presets=(dev bench fuzz asan)
qt_build=
windows_cross=
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    :
elif [[ ${1:-} == --cached-qt ]] && ! scripts/qt-windows.sh --cached >/dev/null 2>&1; then
    echo "test: no Qt for Windows in the cache: the Windows leg covers the parts without Qt"
    windows_cross=1
    presets+=(windows-cross)
else
    mkdir -p build
    if ! scripts/qt-windows.sh --cached >/dev/null 2>&1; then
        echo "test: building Qt for Windows beside the rest (log: build/qt-windows.log)"
    fi
    # Below everything else in priority. In this command's session: the kernel gives each
    # session a scheduling group of its own (autogroup), which would get as much of the
    # processor as all the rest, whatever its nice value.
    nice -n 19 scripts/qt-windows.sh >build/qt-windows.path 2>build/qt-windows.log &
    qt_build=$!
    # All of it stops if this command stops early.
    . scripts/stop-tree.sh
    trap '[[ -z $qt_build ]] || stop_tree "$qt_build"' EXIT
fi

for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

# Every leg runs, whichever fails.
status=0
ctest --preset dev || status=1
ctest --preset fuzz || status=1
ctest --preset asan || status=1

if [[ -n $windows_cross ]]; then
    ctest --preset windows-cross || status=1
elif [[ -n $qt_build ]]; then
    if kill -0 "$qt_build" 2>/dev/null; then
        echo "test: waiting for Qt for Windows; so far: $(tail -n 1 build/qt-windows.log)"
    fi
    if wait "$qt_build"; then
        qt_build=
        ZEMBRIK_QT_WINDOWS=$(tail -n 1 build/qt-windows.path)
        export ZEMBRIK_QT_WINDOWS
        cmake --preset windows >/dev/null
        cmake --build --preset windows
        ctest --preset windows || status=1
    else
        qt_build=
        cat build/qt-windows.log >&2
        echo "test: Qt for Windows could not be built" >&2
        status=1
    fi
fi
exit $status
