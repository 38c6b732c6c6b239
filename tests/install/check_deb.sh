#!/usr/bin/env bash
# Checks one Debian package: its fields, its dependencies, that it has no maintainer scripts, and
# that it holds exactly the expected files, with fixed permissions.
#   check_deb.sh DEB EXPECTED_TREE [PACKAGE...]
# Each PACKAGE named after the tree must be among its dependencies as well: what the build was
# configured to link, so that a build that linked less is caught as well as a package that
# depends on less.
set -euo pipefail
deb=$1
package=$(dpkg-deb -f "$deb" Package)
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$package $(dpkg-deb -f "$deb" Version): $(du -k "$deb" | cut -f1) KiB," \
    "installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $depends"
echo "Recommends: $recommends"

# A package name in a field, alone or as one of alternatives (a | b).
has() { tr ',|' '\n' <<<"$1" | sed 's/^ *//; s/ *(.*//; s/ *$//' | grep -qx "$2"; }
need() { has "$depends" "$1" || { echo "missing dependency $1"; exit 1; }; }
never() { ! has "$depends" "$1" || { echo "must not depend on $1"; exit 1; }; }
recommend() { has "$recommends" "$1" || { echo "does not recommend $1"; exit 1; }; }
case $package in
zembrik)
    need libqt6widgets6; need libc6; need qt6-qpa-plugins
    # The game plays without the web engine, and rings Qt's bell without libcanberra.
    never libqt6webenginecore6; never libqt6webenginewidgets6; never libqt6webenginecore6-bin
    never libcanberra0; never zembrik-browser
    recommend zembrik-browser; recommend libcanberra0
    ;;
zembrik-browser)
    need libqt6webenginecore6; need libqt6webenginewidgets6; need libqt6webenginecore6-bin
    grep -q "zembrik (= $(dpkg-deb -f "$deb" Version))" <<<"$depends" \
        || { echo "does not depend on the game of its own version"; exit 1; }
    ;;
*)
    echo "unexpected package $package"; exit 1
    ;;
esac
[[ $(dpkg-deb -f "$deb" Section) == games ]]
# No maintainer scripts: the browser's private folder needs no ldconfig.
! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$' \
    || { echo "has maintainer scripts"; exit 1; }

# Permissions and owners are the project's, whatever the umask and the user of the build.
odd=$(ar tv "$deb" | awk '$1 != "rw-r--r--" || $2 != "0/0"')
[[ -z $odd ]] || { echo "ar members with other permissions or owners:"; echo "$odd"; exit 1; }
odd=$(dpkg-deb -c "$deb" |
    awk '$2 != "root/root" || $1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/')
[[ -z $odd ]] || { echo "files with other permissions or owners:"; echo "$odd"; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
dpkg-deb -x "$deb" "$out"
diff -u "$2" <(cd "$out" && find . -type f | sort)
# Stripped, and hardened as distributions build.
for f in $(cd "$out" && find . -type f -perm -u+x -o -name '*.so'); do
    file "$out/$f" | grep -q ', stripped' || { echo "$f is not stripped"; exit 1; }
    readelf -d "$out/$f" | grep -q 'BIND_NOW' || { echo "$f is not bound at start"; exit 1; }
    readelf -lW "$out/$f" | grep -q GNU_RELRO || { echo "$f has no read-only relocations"; exit 1; }
done
echo "tree as expected"

# Every library a program of the package is linked with comes from a package it depends on.
# dpkg-shlibdeps works that out when cpack runs it; this reads the links themselves, so that a
# package that lost a dependency (shlibdeps not run, or run over other files) cannot install
# a program that fails to start.
for f in $(cd "$out" && find . -type f -perm -u+x -o -name '*.so'); do
    libraries=$(ldd "$out/$f")
    for needed in $(readelf -d "$out/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
        path=$(awk -v l="$needed" '$1 == l && $2 == "=>" { print $3 }' <<<"$libraries")
        [[ -n $path && $path != "not" ]] || { echo "$f: $needed not found"; exit 1; }
        # Merged /usr: the library may be listed under /lib or /usr/lib, by either name.
        owner=
        for candidate in "$path" "$(realpath "$path")" "/usr${path#/usr}" "${path#/usr}"; do
            owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [[ -n $owner ]] \
                && break
        done
        [[ -n $owner ]] || { echo "$f: $needed ($path) belongs to no package"; exit 1; }
        has "$depends" "$owner" \
            || { echo "$f is linked with $needed, but $package does not depend on $owner"; exit 1; }
        echo "$f: $needed from $owner"
    done
done
# What the build was configured to link: a program built without it passes the check above.
for p in "${@:3}"; do need "$p"; done
