#!/usr/bin/env bash
# The dependency arrows only point down:
#   shell -> world, audio, platform, base
#   world -> platform, base        audio -> base        platform -> base
#   base  -> nothing but the C++ standard library
# The world and the audio never reach up into the shell nor across into each
# other.  A project header is named from the root ("world/gun.h"), in quotes
# or angle brackets alike; a name that is not rooted there ("gun.h",
# "../shell/globals.h") could hide an arrow, so it is refused as well.
# Usage: layering_test.sh ROOT
set -u
root=$1
layers="base platform world audio shell"
projectdirs="base platform world audio shell tests tools bench"

allowed() {
    case $1 in
    base) echo "base" ;;
    platform) echo "base platform" ;;
    world) echo "base platform world" ;;
    audio) echo "base audio" ;;
    shell) echo "base platform world audio shell" ;;
    esac
}

contains() {
    local word=$1 list=$2 w
    for w in $list; do [ "$w" = "$word" ] && return 0; done
    return 1
}

status=0
fail() {
    echo "$1"
    status=1
}

for layer in $layers; do
    [ -d "$root/$layer" ] || continue
    ok=$(allowed "$layer")
    while IFS= read -r file; do
        rel=${file#"$root"/}
        n=0
        while IFS= read -r line; do
            n=$((n + 1))
            [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
            quote=${BASH_REMATCH[1]}
            target=${BASH_REMATCH[2]}
            top=${target%%/*}
            if contains "$top" "$projectdirs" && [ "$top" != "$target" ]; then
                contains "$top" "$ok" ||
                    fail "$rel:$n: $layer/ must not include $top/: $line"
                [[ $target == *..* ]] && fail "$rel:$n: relative include: $line"
            elif [ "$quote" = '"' ]; then
                fail "$rel:$n: a project header is named from the root (\"$layer/...\"): $line"
            elif [ "$layer" = base ] && [[ $target == */* || $target == *.h ]]; then
                fail "$rel:$n: base/ depends on nothing but the standard library: $line"
            elif [ "$layer" != shell ] && [[ $target == GL/freeglut.h || $target == GL/glut.h ]]; then
                # GLUT belongs to the shell: it owns the window and the callbacks.
                fail "$rel:$n: only the shell talks to GLUT: $line"
            fi
        done <"$file"
    done < <(find "$root/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
[ $status = 0 ] && echo "layering: ok"
exit $status
