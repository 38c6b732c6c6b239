#!/usr/bin/env bash
# Runs a command of this tree inside a fresh root of a Debian release, the way Debian's own build
# daemons build each package: a clean root made with mmdebstrap from Debian's packages alone,
# which the command then sets up for itself (scripts/test.sh installs what it needs with
# apt-get). The tree goes in as it is now: its commits, and the changes not yet committed.
#   scripts/in-release.sh RELEASE [COMMAND [ARGUMENTS...]]
# RELEASE is a Debian code name (bookworm, trixie), or "other": the supported release this
# machine does not run. COMMAND defaults to scripts/test.sh. Needs root, as chroot does; exits
# with the command's status. The root, and everything mounted into it, is taken away afterwards,
# on failure and interruption too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

release=${1:?usage: scripts/in-release.sh RELEASE [COMMAND [ARGUMENTS...]]}
shift
if [[ $release == other ]]; then
    # shellcheck source=/dev/null # the release's own
    . /etc/os-release
    case ${VERSION_CODENAME:-} in
    bookworm) release=trixie ;;
    trixie) release=bookworm ;;
    *) echo "in-release: this is not Debian 12 or 13; name the release" >&2; exit 2 ;;
    esac
fi
(($# > 0)) || set -- scripts/test.sh

if ((EUID != 0)); then
    exec sudo "$0" "$release" "$@"
fi

if ! command -v mmdebstrap >/dev/null; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
fi

work=$(mktemp -d "${TMPDIR:-/var/tmp}/zembrik-$release.XXXXXX")
root=$work/root
mounts=(proc sys dev dev/pts dev/shm)

take_down() {
    [[ -d $root ]] || { rm -rf "$work"; return; }
    # Whatever the command left running in the root (a server of a test that timed out) would
    # keep its mounts busy.
    local link pid
    for link in /proc/[0-9]*/root; do
        [[ $(readlink "$link" 2>/dev/null) == "$root" ]] || continue
        pid=${link#/proc/}
        kill -KILL "${pid%/root}" 2>/dev/null || true
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; --i)); do
        if mountpoint -q "$root/${mounts[i]}"; then
            umount "$root/${mounts[i]}" 2>/dev/null || umount --lazy "$root/${mounts[i]}"
        fi
    done
    # Never remove a root with anything of the machine still mounted in it.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "in-release: $root still has mounts; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$work"
}
trap take_down EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "in-release: making a fresh $release root in $root"
# The release's main, updates and security archives, as a fresh install has them. A root that is
# thrown away afterwards need not survive a power cut: dpkg skips its syncs, as build daemons'
# roots do, which makes installing several times faster.
mmdebstrap --mode=root --variant=apt --include=ca-certificates,git --dpkgopt=force-unsafe-io \
    --quiet "$release" "$root"
[[ -s $root/etc/resolv.conf ]] || cp /etc/resolv.conf "$root/etc/resolv.conf"

# The tree: a clone of its commits, with the working tree's changes laid over it.
src=$root/src/zembrik
git clone --quiet --no-hardlinks "$top" "$src"
(cd "$top" && git ls-files -z --modified --others --exclude-standard | tar --null -T - -cf -) |
    tar -C "$src" -xf -
(cd "$top" && git ls-files -z --deleted) | (cd "$src" && xargs -0r rm -f --)

for m in "${mounts[@]}"; do
    mkdir -p "$root/$m"
    mount --bind "/$m" "$root/$m"
done
# The machine's cache (Qt for Windows, built once per release) serves every root made here. It
# takes the same path inside, since a Qt build folder names its own path.
cache=$(realpath -m "${ZEMBRIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zembrik}")
mkdir -p "$cache" "$root$cache"
mount --bind "$cache" "$root$cache"
mounts+=("${cache#/}")

echo "in-release: running $* in $release ($(cat "$root/etc/debian_version"))"
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" ZEMBRIK_CACHE_DIR="$cache" \
    /bin/sh -c 'cd /src/zembrik && exec "$@"' in-release "$@" || status=$?
echo "in-release: $* in $release ended with status $status"
exit $status
