#!/usr/bin/env bash
# Installs every Debian package that the build, the game and the tests need.
# Runs `apt-get update` once and installs only what is missing, so a second
# run on a ready machine touches nothing. Needs root (as CI runs it).
set -euo pipefail

# The formatter is pinned to one version, the one the format check
# (tests/format_test.sh) calls: another version formats some lines otherwise.
# clang and its runtime build the save reader's fuzz target (tests/fuzz/).
# procps lists the processes of a test run that is ended (tools/run-tests.sh).
# locales holds the sources from which an end-to-end test makes a locale of
# its own whose decimals have a comma (tests/e2e/gameread_test.sh).
packages=(
  cmake g++ make pkg-config procps locales clang-format-14 clang-14 libclang-rt-14-dev
  freeglut3-dev libglew-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libopenal-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-apps sox
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
