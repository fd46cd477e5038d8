#!/usr/bin/env bash
# Every C++ file of the project is formatted by the .clang-format at the root,
# with the formatter's version that tools/install-deps.sh installs: another
# version formats some lines otherwise.
set -u
cd "$1" || exit 1
formatter=clang-format-14
command -v $formatter >/dev/null || { echo "$formatter is missing: run tools/install-deps.sh"; exit 1; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find base platform world audio shell tests bench tools -name '*.cpp' -o -name '*.h')
$formatter --dry-run -Werror $files || { echo "run $formatter -i on the files above"; exit 1; }
echo "format: ok"
