#!/usr/bin/env bash
# The dependency arrows only point down:
#   shell -> world, audio, platform, base
#   world -> platform, base        audio -> base        platform -> base
#   base  -> nothing but the C++ standard library
# The world and the audio never reach up into the shell nor across into each
# other.  A project header is named from the root ("world/gun.h"), in quotes
# or angle brackets alike; a name that is not rooted there ("gun.h",
# "../shell/globals.h") could hide an arrow, so it is refused as well.
#
# Inside the shell every file lives in a room, and the rooms have arrows of
# their own:
#   loop    -> core, screens, mission, saves   (start-up and the frame loop
#                                               wire every room together)
#   screens -> core, saves                     mission -> core
#   saves   -> core                            core    -> no other room
# A file directly in shell/, a room not named here, and a shell header named
# without its room ("shell/globals.h") are refused.
# Usage: layering_test.sh ROOT
set -u
root=$1
layers="base platform world audio shell"
projectdirs="base platform world audio shell tests tools bench"
rooms="loop core screens mission saves"

allowed() {
    case $1 in
    base) echo "base" ;;
    platform) echo "base platform" ;;
    world) echo "base platform world" ;;
    audio) echo "base audio" ;;
    shell) echo "base platform world audio shell" ;;
    esac
}

# The shell's rooms that a file in room $1 may include, its own among them.
roomallowed() {
    case $1 in
    loop) echo "loop core screens mission saves" ;;
    screens) echo "screens core saves" ;;
    mission) echo "mission core" ;;
    saves) echo "saves core" ;;
    core) echo "core" ;;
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

# The room of a path under shell/ ("shell/core/text.h" -> core); empty for a
# path directly in shell/.
roomof() {
    local rest=${1#shell/}
    [[ $rest == */* ]] && echo "${rest%%/*}"
}

# checkshellinclude REL N ROOM TARGET LINE: an include of the shell's TARGET
# from REL (line N), a file in the shell's ROOM, or in another layer when
# ROOM is empty.
checkshellinclude() {
    local rel=$1 n=$2 room=$3 target=$4 line=$5 room2
    room2=$(roomof "$target")
    if [ -z "$room2" ]; then
        fail "$rel:$n: a shell header is named with its room (\"shell/<room>/...\"): $line"
    elif ! contains "$room2" "$rooms"; then
        fail "$rel:$n: shell/$room2/ is no room of the shell ($rooms): $line"
    elif [ -n "$room" ] && ! contains "$room2" "$(roomallowed "$room")"; then
        fail "$rel:$n: shell/$room/ must not include shell/$room2/: $line"
    fi
}

for layer in $layers; do
    [ -d "$root/$layer" ] || continue
    ok=$(allowed "$layer")
    while IFS= read -r file; do
        rel=${file#"$root"/}
        room=
        if [ "$layer" = shell ]; then
            room=$(roomof "$rel")
            if [ -z "$room" ]; then
                fail "$rel: every file of the shell lives in a room ($rooms)"
                continue
            elif ! contains "$room" "$rooms"; then
                fail "$rel: shell/$room/ is no room of the shell ($rooms)"
                continue
            fi
        fi
        n=0
        while IFS= read -r line; do
            n=$((n + 1))
            [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
            quote=${BASH_REMATCH[1]}
            target=${BASH_REMATCH[2]}
            top=${target%%/*}
            if contains "$top" "$projectdirs" && [ "$top" != "$target" ]; then
                if ! contains "$top" "$ok"; then
                    fail "$rel:$n: $layer/ must not include $top/: $line"
                elif [ "$top" = shell ]; then
                    checkshellinclude "$rel" "$n" "$room" "$target" "$line"
                fi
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
