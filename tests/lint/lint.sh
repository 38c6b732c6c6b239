#!/usr/bin/env bash
# The house rules as tests, over the files git tracks, so that a file is covered from the moment
# it is added, with no list to keep:
#   tests/lint/lint.sh format   every C and C++ source and header, against the top .clang-format
#   tests/lint/lint.sh shell    every shell script (*.sh, and any file whose first line is a sh or
#                               bash #! line), with shellcheck and the top .shellcheckrc
# The .in templates are left out: clang-format reads CMake's @NAME@ as an operator and would have
# it written "@NAME @", which configure_file would no longer replace.
# A tree that is not a git checkout (a git archive export, as packages are built from) has no
# record of which files are its own and which a build or an editor left there; its commit was
# checked where it was made, so there the tests are skipped (status 77, ctest's SKIP_RETURN_CODE).
set -euo pipefail
cd "$(dirname "$0")/../.."

skipped=77
usage="usage: tests/lint/lint.sh format|shell"
rule=${1:?$usage}

if [[ ! -e .git ]]; then
    echo "lint: $PWD is not a git checkout, so nothing tells its own files from others: skipped"
    exit $skipped
fi

need() {
    command -v "$1" >/dev/null && return
    echo "lint: $1 is not installed; scripts/deps.sh --tests installs it" >&2
    exit 1
}
need git

# The tracked files matching the patterns given, that the working tree still has.
tracked() {
    local file
    while IFS= read -r -d '' file; do
        if [[ -f $file ]]; then
            printf '%s\0' "$file"
        fi
    done < <(git ls-files -z -- "$@")
}

# Whether a file's #! line runs it with sh, bash or dash.
shell_script() {
    local first=
    IFS= read -r -n 200 first <"$1" || true
    [[ $first =~ ^'#!'.*[/[:space:]](ba|da)?sh([[:space:]]|$) ]]
}

files=()
case $rule in
format)
    need clang-format
    # Without it clang-format would quietly check against its own default style.
    [[ -f .clang-format ]] || { echo "lint: no .clang-format at the top of the tree" >&2; exit 1; }
    mapfile -d '' files < <(tracked '*.c' '*.cpp' '*.h')
    ((${#files[@]} > 0)) || { echo "lint: git lists no C or C++ file" >&2; exit 1; }
    echo "lint: clang-format $(clang-format --version | sed 's/^[^0-9]*//') over ${#files[@]} files"
    if ! clang-format --style=file --dry-run -Werror "${files[@]}"; then
        echo "lint: not formatted as .clang-format says; clang-format -i FILE mends it" >&2
        exit 1
    fi
    ;;
shell)
    need shellcheck
    while IFS= read -r -d '' file; do
        if [[ $file == *.sh ]] || shell_script "$file"; then
            files+=("$file")
        fi
    done < <(tracked)
    ((${#files[@]} > 0)) || { echo "lint: git lists no shell script" >&2; exit 1; }
    version=$(shellcheck --version | sed -n 's/^version: //p')
    echo "lint: shellcheck $version over ${#files[@]} scripts"
    # Only the tree's .shellcheckrc counts, not one in the home folder of whoever runs this.
    check() { HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent shellcheck "$@"; }
    # An unquoted expansion is what this test is most for: a .shellcheckrc that switched its
    # check (SC2086) off would leave the test passing on one.
    # shellcheck disable=SC2016 # the expansion is the point
    if printf '#!/bin/sh\necho $1\n' | check - >/dev/null; then
        echo "lint: .shellcheckrc lets an unquoted expansion through; keep SC2086 on" >&2
        exit 1
    fi
    if ! check "${files[@]}"; then
        echo "lint: mend what shellcheck finds, or name the check and why in .shellcheckrc" >&2
        exit 1
    fi
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
echo "lint: all clean"
