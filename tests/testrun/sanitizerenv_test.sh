#!/usr/bin/env bash
# The test command's environment for the sanitizer build
# (tools/testrun/sanitizerenv.sh) for sources whose path holds blanks and
# quotes, as a developer's may: a program of the sanitizer build that opens
# a window reads from there the suppressions of the leaks that Mesa keeps to
# the end, and ends cleanly.  Sources without the suppressions file end it
# with an error, so the file is read indeed.
#
# Usage: sanitizerenv_test.sh SOURCE_DIR, in the sanitizer build's directory.
set -euo pipefail

root=$(cd "$1" && pwd)
program=./tests/texture_test
scratch=$(mktemp -d)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
# shellcheck source=tools/testrun/sanitizerenv.sh
source "$root/tools/testrun/sanitizerenv.sh"
trap 'stop_private_xvfb; rm -rf "$scratch"' EXIT

[ -x "$program" ] || fail "$program is not built here"
swrast=$(swrastdriver)
[ -n "$swrast" ] || fail "Mesa's software driver swrast_dri.so is not installed"
start_private_xvfb

# Runs the program with the environment for the sources in $1; its output
# goes to $scratch/said.
run() { (sanitizerenvof "$1" "$swrast" && exec "$program") >"$scratch/said" 2>&1; }

for name in "the sources" "a developer's sources" 'the "new" sources'; do
    sources=$scratch/$name
    mkdir -p "$sources/tests"
    cp "$root/tests/sanitizer.supp" "$sources/tests/"
    run "$sources" || fail "with the sources in \"$sources\": $(grep -m 3 -i 'error\|leak' "$scratch/said")"
    echo "sources in \"$sources\": the program ended cleanly"
done

mkdir -p "$scratch/no suppressions"
! run "$scratch/no suppressions" || fail "the program ended cleanly without its suppressions"
grep -q "failed to read suppressions file" "$scratch/said" ||
    fail "without its suppressions the program failed otherwise: $(tail -n 3 "$scratch/said")"
echo "sources without the suppressions file: the program fails to read them"
echo "sanitizer environment: ok"
