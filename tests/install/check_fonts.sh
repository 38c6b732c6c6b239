#!/usr/bin/env bash
# What a system draws the game in once apt has installed its package, as apt does by default
# (with its Recommends): on a system with no fonts yet, and on one whose only fonts are
# fonts-liberation. apt works out, without installing anything, which packages it would add to
# that system; the fonts among them (installed here by scripts/deps.sh) are then the only ones
# of a private fontconfig with the system's rules. In it, sans-serif must be a proportional
# font, and so must every caption of the game window: a monospaced font clips them.
#   check_fonts.sh DEB WINDOW_FONT_PROGRAM
set -euo pipefail
deb=$(realpath "$1")
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for start in none fonts-liberation; do
    echo "== a system with ${start/none/no fonts}"
    # The packages already there, as dpkg lists them.
    : >"$work/status"
    [[ $start == none ]] || dpkg-query -s "$start" >>"$work/status"
    added=$(apt-get -s -q -o Dir::State::status="$work/status" -o APT::Install-Recommends=1 \
        install "$deb" 2>&1 | sed -n 's/^Inst \([^ ]*\) .*/\1/p')
    [[ -n $added ]] || { echo "apt has no answer: are its package lists there (apt-get update)?"; exit 1; }
    fonts=()
    # Debian names its font packages fonts-*, and before that ttf-*.
    for p in $([[ $start == none ]] || echo "$start") $added; do
        [[ $p == fonts-* || $p == ttf-* ]] || continue
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' ||
            { echo "font package $p is not installed here (scripts/deps.sh --tests)"; exit 1; }
        fonts+=("$p")
    done
    echo "fonts: ${fonts[*]:-none}"
    conf=$work/$start.conf
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for p in "${fonts[@]}"; do dpkg-query -L "$p"; done |
            grep -E '^/usr/share/fonts/.*\.(ttf|otf|pfb|pfa|t1)$' | xargs -r dirname | sort -u |
            sed 's|.*|    <dir>&</dir>|'
        echo "    <cachedir>$work/cache-$start</cachedir>"
        echo '    <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo '</fontconfig>'
    } >"$conf"
    answer=$(FONTCONFIG_FILE=$conf fc-match -f '%{family[0]}|%{spacing}' sans-serif)
    echo "fc-match sans-serif: ${answer%|*}"
    # fontconfig's spacing: 100 monospaced, 110 character cells; none for a proportional font.
    case ${answer#*|} in
    100 | 110) echo "sans-serif is monospaced"; status=1 ;;
    esac
    FONTCONFIG_FILE=$conf QT_QPA_PLATFORM=offscreen "$program" || { echo "the game window is drawn in a monospaced font"; status=1; }
done
exit $status
