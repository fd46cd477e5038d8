#!/usr/bin/env bash
# The dependency arrows only point down:
#   shell -> world, audio, platform, base
#   world -> platform, base        audio -> base        platform -> base
#   base  -> nothing but the C++ standard library
# The world and the audio never reach up into the shell nor across into each
# other, only the shell talks to GLUT, and the game includes nothing of
# tests/, tools/ or bench/.  A project header is named from the root
# ("world/gun.h"), in quotes or angle brackets alike; a name that is not
# rooted there ("gun.h", "../shell/globals.h") could hide an arrow, so it is
# refused as well.
#
# Inside the shell every file lives in a room, and the rooms have arrows of
# their own:
#   loop    -> core, screens, mission, saves   (start-up and the frame loop
#                                               wire every room together)
#   screens -> core, saves                     mission -> core
#   saves   -> core                            core    -> no other room
# A file directly in shell/, a room not named here, and a shell header named
# without its room ("shell/globals.h") are refused.
#
# One awk reads every file of the game once.
# Usage: layering_test.sh ROOT
set -u
cd "$1" || exit 1
shopt -s globstar nullglob
files=({base,platform,world,audio,shell}/**/*.{cpp,h})
[ ${#files[@]} = 0 ] && { echo "layering: ok"; exit 0; }

exec awk '
function set(list, name, words,   n, i, w) {
    n = split(words, w, " ")
    for (i = 1; i <= n; ++i) list[name, w[i]] = 1
}
function fail(message) {
    print message
    status = 1
}
# The room of a path under shell/ ("shell/core/text.h" -> core); empty for a
# path directly in shell/.
function roomof(path,   rest) {
    rest = substr(path, length("shell/") + 1)
    return index(rest, "/") ? substr(rest, 1, index(rest, "/") - 1) : ""
}
BEGIN {
    set(isproject, "", "base platform world audio shell tests tools bench")
    set(isroom, "", "loop core screens mission saves")
    roomlist = "loop core screens mission saves"
    # The layers each layer may include, its own among them.
    set(layerallowed, "base", "base")
    set(layerallowed, "platform", "base platform")
    set(layerallowed, "world", "base platform world")
    set(layerallowed, "audio", "base audio")
    set(layerallowed, "shell", "base platform world audio shell")
    # The rooms of the shell each room may include, its own among them.
    set(roomallowed, "loop", "loop core screens mission saves")
    set(roomallowed, "screens", "screens core saves")
    set(roomallowed, "mission", "mission core")
    set(roomallowed, "saves", "saves core")
    set(roomallowed, "core", "core")

    # Where the files of the shell live, empty ones included; a file in no
    # room is not read.
    for (i = 1; i < ARGC; ++i) {
        f = ARGV[i]
        if (f !~ /^shell\//) continue
        room = roomof(f)
        if (room == "") {
            fail(f ": every file of the shell lives in a room (" roomlist ")")
            ARGV[i] = ""
        } else if (!(("", room) in isroom)) {
            fail(f ": shell/" room "/ is no room of the shell (" roomlist ")")
            ARGV[i] = ""
        }
    }
}
FNR == 1 {
    layer = substr(FILENAME, 1, index(FILENAME, "/") - 1)
    room = layer == "shell" ? roomof(FILENAME) : ""
}
/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ {
    at = FILENAME ":" FNR
    rest = $0
    sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", rest)
    quote = substr(rest, 1, 1)
    rest = substr(rest, 2)
    stop = match(rest, /[">]/)
    if (!stop) next
    target = substr(rest, 1, stop - 1)
    top = index(target, "/") ? substr(target, 1, index(target, "/") - 1) : target
    if ((("", top) in isproject) && top != target) {
        if (!((layer, top) in layerallowed)) {
            fail(at ": " layer "/ must not include " top "/: " $0)
        } else if (top == "shell") {
            room2 = roomof(target)
            if (room2 == "")
                fail(at ": a shell header is named with its room (\"shell/<room>/...\"): " $0)
            else if (!(("", room2) in isroom))
                fail(at ": shell/" room2 "/ is no room of the shell (" roomlist "): " $0)
            else if (room != "" && !((room, room2) in roomallowed))
                fail(at ": shell/" room "/ must not include shell/" room2 "/: " $0)
        }
        if (target ~ /\.\./) fail(at ": relative include: " $0)
    } else if (quote == "\"") {
        fail(at ": a project header is named from the root (\"" layer "/...\"): " $0)
    } else if (layer == "base" && (target ~ /\// || target ~ /\.h$/)) {
        fail(at ": base/ depends on nothing but the standard library: " $0)
    } else if (layer != "shell" && (target == "GL/freeglut.h" || target == "GL/glut.h")) {
        # GLUT belongs to the shell: it owns the window and the callbacks.
        fail(at ": only the shell talks to GLUT: " $0)
    }
}
END {
    if (!status) print "layering: ok"
    exit status
}
' "${files[@]}" </dev/null
