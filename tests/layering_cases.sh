#!/usr/bin/env bash
# The layering check against small trees: each case adds one file with one
# include to a clean tree and expects the check to refuse it (or, for the
# arrows that point down, to accept it).  A refusal must name the file and,
# where the case says so, its reason.
# Usage: layering_cases.sh PATH/TO/layering_test.sh
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cases=0

# A clean tree: each layer, and each room of the shell, includes what it may.
cleantree() {
    local t=$1
    mkdir -p "$t"/{base,platform,world,audio} "$t"/shell/{loop,core,screens,mission,saves}
    printf '#pragma once\n#include <cstdint>\n#include <string>\n' >"$t/base/textf.h"
    printf '#include "base/textf.h"\n#include <GL/glew.h>\n' >"$t/platform/gl.h"
    printf '#include "platform/gl.h"\n#include "base/textf.h"\n' >"$t/world/gun.h"
    printf '#include "base/textf.h"\n#include <AL/al.h>\n' >"$t/audio/chiptune.h"
    printf '#include "world/gun.h"\n#include "audio/chiptune.h"\n#include "platform/gl.h"\n' \
        >"$t/shell/core/text.h"
    printf '#include "shell/core/text.h"\n#include "base/textf.h"\n' >"$t/shell/saves/savefile.h"
    printf '#include "shell/core/text.h"\n#include "shell/saves/savefile.h"\n' \
        >"$t/shell/screens/title.cpp"
    printf '#include "shell/core/text.h"\n#include "world/gun.h"\n' \
        >"$t/shell/mission/missionframe.cpp"
    printf '%s\n' '#include "shell/core/text.h"' '#include "shell/screens/title.h"' \
        '#include "shell/mission/missionframe.h"' '#include "shell/saves/savefile.h"' \
        '#include "world/gun.h"' '#include "audio/chiptune.h"' '#include <GL/freeglut.h>' \
        >"$t/shell/loop/frame.cpp"
}

# expect accept|refuse FILE LINE WHAT [REASON]
expect() {
    local want=$1 file=$2 line=$3 what=$4 reason=${5:-} t out result=refuse
    cases=$((cases + 1))
    t=$work/case$cases
    cleantree "$t"
    mkdir -p "$t/${file%/*}"
    printf '%s\n' "$line" >>"$t/$file"
    out=$(bash "$check" "$t" 2>&1) && result=accept
    if [ "$result" != "$want" ]; then
        echo "FAIL: $what: $file with '$line' was ${result}ed"
        echo "$out"
        failures=$((failures + 1))
    elif [ "$want" = refuse ] && [[ $out != *"$file"* ]]; then
        echo "FAIL: $what: the refusal does not name $file"
        echo "$out"
        failures=$((failures + 1))
    elif [ -n "$reason" ] && [[ $out != *"$reason"* ]]; then
        echo "FAIL: $what: the refusal does not say '$reason'"
        echo "$out"
        failures=$((failures + 1))
    fi
}

expect accept shell/loop/x.cpp '#include "shell/loop/frame.h"' "the clean tree"
expect refuse world/x.cpp '#include "shell/core/globals.h"' "world up into the shell" \
    "world/ must not include shell/"
expect refuse audio/x.cpp '#include "shell/core/globals.h"' "audio up into the shell" \
    "audio/ must not include shell/"
expect refuse world/x.cpp '#include "audio/chiptune.h"' "world across into audio"
expect refuse audio/x.cpp '#include "world/gun.h"' "audio across into world"
expect refuse audio/x.cpp '#include "platform/gl.h"' "audio into the platform layer"
expect refuse platform/x.cpp '#include "world/gun.h"' "platform up into the world"
expect refuse base/x.h '#include "platform/gl.h"' "base up into the platform layer"
expect refuse base/x.h '#include "shell/core/globals.h"' "base up into the shell"
expect refuse base/x.h '#include <GL/gl.h>' "base on a library"
expect refuse base/x.h '#include <png.h>' "base on a C library header"
expect accept world/x.cpp '#include "base/numeric.h"' "world on base"
expect accept audio/x.cpp '#include "base/numeric.h"' "audio on base"
expect refuse world/x.cpp '#include <shell/core/globals.h>' "angle brackets up into the shell"
expect refuse audio/x.cpp '#  include <world/gun.h>' "angle brackets across, spaced"
expect refuse world/x.cpp '#include "globals.h"' "a header not named from the root"
expect refuse world/x.cpp '#include "../shell/core/globals.h"' "a relative path up"
expect refuse world/x.cpp '#include "world/../shell/core/globals.h"' \
    "a relative path inside a rooted one"
expect refuse world/x.cpp '#include "tests/support/tempdir.h"' "the game on its tests"
expect refuse world/x.cpp '#include <GL/freeglut.h>' "GLUT outside the shell"
expect refuse audio/deep/x.cpp '#include "shell/core/globals.h"' "a file in a subfolder"

# The shell's rooms, each row a room that includes, each column a room
# included: + the arrow is allowed, - it is refused.
roomarrows="
         loop core screens mission saves
loop     +    +    +       +       +
core     -    +    -       -       -
screens  -    +    +       -       +
mission  -    +    -       +       -
saves    -    +    -       -       +
"
{
    read -r -a columns
    while read -r from marks; do
        read -r -a marks <<<"$marks"
        for i in "${!columns[@]}"; do
            to=${columns[$i]}
            if [ "${marks[$i]}" = + ]; then
                expect accept "shell/$from/x.cpp" "#include \"shell/$to/x.h\"" "$from -> $to"
            else
                expect refuse "shell/$from/x.cpp" "#include \"shell/$to/x.h\"" "$from -> $to" \
                    "shell/$from/ must not include shell/$to/"
            fi
        done
    done
} < <(grep . <<<"$roomarrows")

# Every room stands on the layers below the shell, and only the shell's
# rooms are rooms.
expect accept shell/saves/x.cpp '#include "world/gun.h"' "saves on the world"
expect accept shell/core/x.cpp '#include "audio/chiptune.h"' "core on audio"
expect accept shell/mission/x.cpp '#include "platform/gl.h"' "mission on the platform layer"
expect accept shell/screens/x.h '#include "base/textf.h"' "screens on base"
expect refuse shell/x.cpp '#include "shell/core/text.h"' "a file directly in shell/" \
    "every file of the shell lives in a room"
expect refuse shell/x.h '#include <string>' "a header directly in shell/" \
    "every file of the shell lives in a room"
expect refuse shell/misc/x.cpp '#include "shell/core/text.h"' "a file in an unknown room" \
    "shell/misc/ is no room"
expect refuse shell/loop/x.cpp '#include "shell/misc/x.h"' "an include of an unknown room" \
    "shell/misc/ is no room"
expect refuse shell/loop/x.cpp '#include "shell/globals.h"' "a shell header without its room" \
    "named with its room"
expect refuse shell/core/x.cpp '#include <shell/screens/title.h>' \
    "angle brackets from core into the screens" "shell/core/ must not include shell/screens/"
expect refuse shell/saves/x.h '#  include "shell/mission/mission.h"' \
    "saves into the mission, spaced" "shell/saves/ must not include shell/mission/"
expect refuse shell/core/deep/x.cpp '#include "shell/screens/title.h"' \
    "a subfolder of a room belongs to the room" "shell/core/ must not include shell/screens/"
expect refuse shell/core/x.cpp '#include "shell/core/../screens/title.h"' \
    "a relative path across rooms" "relative include"
expect refuse shell/mission/x.cpp '#include "globals.h"' "a shell header not named from the root"

echo "$((cases - failures)) passed, $failures failed"
[ $failures = 0 ]
