#!/usr/bin/env bash
# The layering check against small trees: each case adds one file with one
# include to a clean tree and expects the check to refuse it (or, for the
# arrows that point down, to accept it).
# Usage: layering_cases.sh PATH/TO/layering_test.sh
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cases=0

# A clean tree: each layer includes what it may.
cleantree() {
    local t=$1
    mkdir -p "$t"/{base,platform,world,audio,shell}
    printf '#pragma once\n#include <cstdint>\n#include <string>\n' >"$t/base/textf.h"
    printf '#include "base/textf.h"\n#include <GL/glew.h>\n' >"$t/platform/gl.h"
    printf '#include "platform/gl.h"\n#include "base/textf.h"\n' >"$t/world/gun.h"
    printf '#include "base/textf.h"\n#include <AL/al.h>\n' >"$t/audio/chiptune.h"
    printf '#include "world/gun.h"\n#include "audio/chiptune.h"\n#include <GL/freeglut.h>\n' \
        >"$t/shell/frame.cpp"
}

# expect accept|refuse FILE LINE WHAT
expect() {
    local want=$1 file=$2 line=$3 what=$4 t out result
    cases=$((cases + 1))
    t=$work/case$cases
    cleantree "$t"
    mkdir -p "$(dirname "$t/$file")"
    printf '%s\n' "$line" >>"$t/$file"
    out=$(bash "$check" "$t" 2>&1)
    result=$([ $? = 0 ] && echo accept || echo refuse)
    if [ "$result" != "$want" ]; then
        echo "FAIL: $what: $file with '$line' was ${result}ed"
        echo "$out"
        failures=$((failures + 1))
    elif [ "$want" = refuse ] && ! grep -qF "$file" <<<"$out"; then
        echo "FAIL: $what: the refusal does not name $file"
        echo "$out"
        failures=$((failures + 1))
    fi
}

expect accept shell/x.cpp '#include "shell/frame.h"' "the clean tree"
expect refuse world/x.cpp '#include "shell/globals.h"' "world up into the shell"
expect refuse audio/x.cpp '#include "shell/globals.h"' "audio up into the shell"
expect refuse world/x.cpp '#include "audio/chiptune.h"' "world across into audio"
expect refuse audio/x.cpp '#include "world/gun.h"' "audio across into world"
expect refuse audio/x.cpp '#include "platform/gl.h"' "audio into the platform layer"
expect refuse platform/x.cpp '#include "world/gun.h"' "platform up into the world"
expect refuse base/x.h '#include "platform/gl.h"' "base up into the platform layer"
expect refuse base/x.h '#include "shell/globals.h"' "base up into the shell"
expect refuse base/x.h '#include <GL/gl.h>' "base on a library"
expect refuse base/x.h '#include <png.h>' "base on a C library header"
expect accept world/x.cpp '#include "base/numeric.h"' "world on base"
expect accept audio/x.cpp '#include "base/numeric.h"' "audio on base"
expect refuse world/x.cpp '#include <shell/globals.h>' "angle brackets up into the shell"
expect refuse audio/x.cpp '#  include <world/gun.h>' "angle brackets across, spaced"
expect refuse world/x.cpp '#include "globals.h"' "a header not named from the root"
expect refuse world/x.cpp '#include "../shell/globals.h"' "a relative path up"
expect refuse world/x.cpp '#include "world/../shell/globals.h"' "a relative path inside a rooted one"
expect refuse world/x.cpp '#include "tests/support/tempdir.h"' "the game on its tests"
expect refuse world/x.cpp '#include <GL/freeglut.h>' "GLUT outside the shell"
expect refuse audio/deep/x.cpp '#include "shell/globals.h"' "a file in a subfolder"

echo "$((cases - failures)) passed, $failures failed"
[ $failures = 0 ]
