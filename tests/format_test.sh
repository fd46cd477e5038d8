#!/usr/bin/env bash
# Every C++ file of the project is formatted by the .clang-format at the root.
set -u
cd "$1" || exit 1
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find platform world audio shell tests bench tools -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror $files || { echo "run clang-format -i on the files above"; exit 1; }
echo "format: ok"
