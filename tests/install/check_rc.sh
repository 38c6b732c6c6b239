#!/usr/bin/env bash
# Compiles the Windows resource script with MinGW's windres and reads the compiled resources
# back: the version fields and the resource identifiers.
#   check_rc.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
windres=x86_64-w64-mingw32-windres
"$windres" -I "$2/resources" -I "$1/resources" -i "$1/resources/zembrik.rc" -O res -o "$out/zembrik.res"
"$windres" -i "$out/zembrik.res" -O rc -o "$out/back.rc"
check() { grep -qE "$1" "$out/back.rc" || { echo "not in the compiled resources: $1"; head -40 "$out/back.rc"; exit 1; }; }
check '^101 2 /\* RT_BITMAP'
check '^102 2 /\* RT_BITMAP'
check '^1 14 /\* RT_GROUP_ICON'
check 'Has 4 elements'
check '"\\040\\040\\020\\000", 1, 4,' # 32 x 32, 16 colours
check '"\\040\\040\\000\\000", 1, 8,' # 32 x 32, 256 colours
check '"\\040\\040\\002\\000", 1, 1,' # 32 x 32, monochrome
check '"\\060\\060\\000\\000", 1, 8,' # 48 x 48, 256 colours
# Each bitmap: a 40-byte header, 24 x 22 pixels, one plane of 4 bits.
test "$(grep -c '0x28L      , 0x18L      , 0x16L      , 0x40001L' "$out/back.rc")" -eq 2 \
    || { echo "bitmaps are not 24 x 22 at 4 bits"; exit 1; }
check 'FILEVERSION 2, 5, 0, 8'
check 'PRODUCTVERSION 2, 5, 0, 8'
check 'VALUE "FileVersion", "2\.05\.0008"'
check 'VALUE "ProductVersion", "2\.05\.0008"'
check 'VALUE "Comments", "A great family game with no chance at success\."'
check 'VALUE "InternalName", "Zembrik"'
check 'VALUE "ProductName", "Zembrik"'
check 'VALUE "CompanyName", ".+"'
check 'BLOCK "040904[bB]0"'
check 'VALUE "Translation", 0x409, 1200'
echo "resources compiled and read back"
