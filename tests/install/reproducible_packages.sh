#!/usr/bin/env bash
# Builds the packages a second time from the same sources, as another packager would: in another
# build folder, under umask 0002, in another time zone and locale, 400 days later by the clock,
# and with a home folder of its own; each package must come out byte for byte the same as the
# first build's. Where one differs, diffoscope says how. Building must leave that home as it was:
# empty.
# With --other-file-system, the second build packages on a RAM disk where there is room: it lists
# a folder's files in another order than a disk does.
#   reproducible_packages.sh SOURCE_DIR FIRST_BUILD_DIR FIRST_PACKAGES_DIR [--other-file-system]
set -euo pipefail
source_dir=$1
first=$2
first_packages=$3
other_file_system=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
second=$work/build
second_packages=$work/packages
if [[ $other_file_system == --other-file-system && -d /dev/shm && -w /dev/shm ]] &&
    (($(df --output=avail -k /dev/shm | tail -1) > 1000000)); then
    second_packages=$(mktemp -d -p /dev/shm zembrik-packages.XXXXXX)
    trap 'rm -rf "$work" "$second_packages"' EXIT
fi

# The first build's settings, less its tests and benchmarks, which no package holds.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$first/CMakeCache.txt")
mapfile -t settings < <(cmake -N -LA "$first" |
    grep -E '^(ZEMBRIK_|CMAKE_BUILD_TYPE:|CMAKE_TOOLCHAIN_FILE:|CMAKE_CXX_COMPILER:|CMAKE_CXX_FLAGS|CMAKE_[A-Z]+_LINKER_FLAGS)' |
    sed 's/^/-D/')
settings+=(-DBUILD_TESTING=OFF -DZEMBRIK_BUILD_BENCH=OFF)

if [[ $(locale charmap) == UTF-8 ]]; then locale=C; else locale=C.UTF-8; fi
home=$work/home
mkdir "$home"
echo "second build: $second, packaged in $second_packages, umask 0002, TZ fourteen hours ahead, LC_ALL=$locale, 400 days on, HOME=$home"
(
    umask 0002
    export TZ='<+14>-14' LC_ALL=$locale HOME=$home
    # The clock alone moves on; file times stay true, so that the build sees what is up to date.
    export NO_FAKE_STAT=1 FAKETIME_DONT_FAKE_MONOTONIC=1
    run() { faketime -f +400d "$@" >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }; }
    run date
    run cmake -S "$source_dir" -B "$second" -G "$generator" "${settings[@]}"
    run cmake --build "$second" --parallel 2
    run cpack --config "$second/CPackConfig.cmake" -B "$second_packages"
)
sed -n 1p "$work/log"

epoch() { sed -n 's/^ *set(ENV{SOURCE_DATE_EPOCH} \([0-9]*\))$/\1/p' "$1/CPackProjectConfig.cmake"; }
echo "time stamps: ${SOURCE_DATE_EPOCH:-$(epoch "$first")} and ${SOURCE_DATE_EPOCH:-$(epoch "$second")}"

status=0
if [[ -n $(ls -A "$home") ]]; then
    echo "the build wrote into the builder's home:" "$(cd "$home" && find . -maxdepth 2 | sort)"
    status=1
fi
names() { cd "$1" && find . -maxdepth 1 -type f -printf '%P\n' | sort; }
if [[ $(names "$first_packages") != "$(names "$second_packages")" ]]; then
    echo "not the same packages:" "$(names "$first_packages")" "/" "$(names "$second_packages")"
    exit 1
fi
for name in $(names "$first_packages"); do
    if cmp -s "$first_packages/$name" "$second_packages/$name"; then
        echo "$name: the same, $(sha256sum <"$first_packages/$name" | cut -c1-16)"
    else
        echo "$name: differs"
        diffoscope --text - "$first_packages/$name" "$second_packages/$name" | head -n 400 || true
        status=1
    fi
done
exit $status
