#!/usr/bin/env bash
# Builds Qt Core, Gui and Widgets for 64-bit Windows (MinGW-w64) from this Debian release's own
# qt6-base source, against the release's own Qt host tools, in a cache folder named by the Qt
# version and the configuration. Only what the game loads is built, and the build folder is the
# Qt to build against (Qt's own "non-prefix" build, which needs no install step). A later run
# finds that folder and builds nothing; a run beside one that is building waits for it. Prints the
# Qt folder as its last line.
#   scripts/qt-windows.sh [--cached]
# --cached builds nothing: it prints the folder if the Qt is built, and fails if not.
# ZEMBRIK_CACHE_DIR names the cache (default: ~/.cache/zembrik). Needs what scripts/deps.sh
# installs: Debian's qt6-base-dev with its tools, MinGW-w64, dpkg-dev.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

host_target=x86_64-w64-mingw32
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_version%%[+-]*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Qt 6.7's Windows 11 style draws its shadows with the graphics view's effects.
graphicsview=(-DFEATURE_graphicsview=OFF)
if dpkg --compare-versions "$qt_version" ge 6.7; then
    graphicsview=()
fi

# Only what the game uses. Tablet input needs wintab.h, which Debian's source leaves out; Qt 6.4's
# Windows platform plugin does not build without OpenGL, and Windows itself has opengl32.dll. Nor
# does it link without Direct2D: Qt Gui builds its DirectWrite font database only with Direct2D,
# which the plugin uses whatever Direct2D is.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_GENERATE_SBOM=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Nor what a menu, a few buttons and labels and a message box never reach: a quarter of the
    # build, and of the DLLs. Text is shaped by Windows' own font engine (DirectWrite), not
    # HarfBuzz, and there is no printing, PDF, rich-text export, file or colour dialog.
    -DFEATURE_harfbuzz=OFF -DFEATURE_future=OFF -DFEATURE_commandlineparser=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_undocommand=OFF -DFEATURE_movie=OFF
    "${graphicsview[@]}" -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_filedialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF -DFEATURE_errormessage=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_columnview=OFF
    # The compiler's runtime linked into each DLL and plugin, as the toolchain links it into
    # programs: the game's folder holds Qt's DLLs and nothing of the compiler's.
    # No link time in the DLLs' headers, so that the same source gives the same DLLs.
    "-DCMAKE_SHARED_LINKER_FLAGS=-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp"
    "-DCMAKE_MODULE_LINKER_FLAGS=-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp"
)
# What the game loads: the libraries, the Windows platform, the style Qt picks on Windows (Qt 6.7
# renamed it), the icon reader, and the entry point that a Windows program links.
targets=(Core Gui Widgets EntryPointImplementation QWindowsIntegrationPlugin QWindowsVistaStylePlugin
    QModernWindowsStylePlugin QICOPlugin)
# The folder's name changes with the source, the compiler and the options above.
key=$( (printf '%s\n' "$version" "${options[@]}" "${targets[@]}"
    "$host_target-g++-posix" --version | head -1) |
    sha256sum | cut -c1-12)
cache=${ZEMBRIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zembrik}
folder=$cache/qt-$qt_version-$host_target-$key
qt=$folder/qt
# Source file names that Qt keeps (in its checks' messages) are named from the folder, not from
# this machine's cache.
options+=("-DCMAKE_C_FLAGS=-ffile-prefix-map=$folder/=" "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$folder/=")

found() {
    [[ -f $folder/.complete ]] || return 1
    echo "qt-windows: Qt $qt_version for Windows is in $qt" >&2
    echo "$qt"
}
found && exit 0
if [[ ${1:-} == --cached ]]; then
    echo "qt-windows: no Qt $qt_version for Windows in $cache yet" >&2
    exit 1
fi

# One build of a folder at a time: a second run waits for the first, then finds its Qt.
mkdir -p "$cache"
exec 9>"$folder.lock"
if ! flock -n 9; then
    echo "qt-windows: waiting for the build of Qt $qt_version for Windows already under way" >&2
    flock 9
fi
found && exit 0

SECONDS=0
# A build that was stopped goes on where it stopped, once its source is configured; anything
# earlier starts again from nothing.
if [[ ! -f $folder/.configured ]]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    work=$(mktemp -d "$cache/fetch-qt.XXXXXX")
    trap 'rm -rf "$work"' EXIT

    # The source comes through apt itself, which checks the archive's signature and every file's
    # checksum, from the deb-src counterparts of this machine's Debian archives. A sources list,
    # lists and cache of our own leave the machine's apt set-up as it was.
    # shellcheck source=/dev/null # the release's own
    . /etc/os-release
    apt_dir=$work/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
    {
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [[ -f $f ]] && sed -n "s/^deb \(.* ${VERSION_CODENAME}\(-[a-z]*\)\? .*\)/deb-src \1/p" "$f"
        done
    } >"$apt_dir/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        # deb822 stanzas of this release, turned into source stanzas.
        awk -v RS= -v ORS='\n\n' -v release="$VERSION_CODENAME" '
            /(^|\n)Types:[^\n]*deb/ && $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" release "([ \t-]|$|\n)") {
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$f"
    done >"$apt_dir/parts/release.sources"
    [[ -s $apt_dir/sources.list || -s $apt_dir/parts/release.sources ]] || {
        echo "qt-windows: no Debian $VERSION_CODENAME archive in this machine's apt sources" >&2
        exit 1
    }
    apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
    echo "qt-windows: fetching qt6-base $version's source" >&2
    "${apt[@]}" update >&2
    (cd "$work" && "${apt[@]}" source "qt6-base=$version" >&2)
    # The built headers include the sources', so the source stays beside the build.
    mv "$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)" "$folder/src"

    echo "qt-windows: configuring Qt $qt_version for $host_target" >&2
    # Debian's own Qt of the same version gives the host tools (moc, rcc, uic, syncqt).
    cmake -S "$folder/src" -B "$qt" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
        "${options[@]}" >"$folder/configure.log" 2>&1 || {
        tail -40 "$folder/configure.log" >&2
        exit 1
    }
    touch "$folder/.configured"
fi
present=()
for target in "${targets[@]}"; do
    ninja -C "$qt" -t query "$target" >/dev/null 2>&1 && present+=("$target")
done

echo "qt-windows: building ${present[*]} (most of an hour on two cores, once)" >&2
# Ninja's status line, every tenth of the way, rather than a thousand lines. Read line by line
# in the shell: Debian 13's mawk fills a large buffer from a pipe before it looks at a line, so
# its progress would come only at the end.
progress() {
    local line shown=0 step
    while IFS= read -r line; do
        if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
            step=$((10 * BASH_REMATCH[1] / BASH_REMATCH[2]))
            if ((step > shown)); then
                shown=$step
                echo "qt-windows: $((10 * step))% (${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps)" >&2
            fi
        elif [[ $line == *" error: "* || $line == "FAILED: "* || $line == *"undefined reference"* ]]; then
            echo "$line" >&2
        fi
    done
}
NINJA_STATUS='[%f/%t] ' cmake --build "$qt" --target "${present[@]}" 2>&1 | progress
[[ ${PIPESTATUS[0]} == 0 ]] || exit 1

# The objects and precompiled headers have done their work.
find "$qt" \( -name '*.obj' -o -name '*.gch' \) -delete
touch "$folder/.complete"
echo "qt-windows: Qt $qt_version for Windows built in $((SECONDS / 60)) min $((SECONDS % 60)) s;" \
    "$(du -sh "$folder" | cut -f1) in $folder" >&2
echo "$qt"
