#!/usr/bin/env bash
# The dependency arrows only point down: the shell uses the world and the
# audio, the world uses the platform layer; the world and the audio never
# reach up into the shell, and the audio knows nothing of the world.
set -u
root=$1
status=0
check() {
    local dir=$1 forbidden=$2
    local hits
    hits=$(grep -rnE "#include \"($forbidden)/" "$root/$dir" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$dir/ must not include $forbidden/:"
        echo "$hits"
        status=1
    fi
}
check world shell
check audio 'shell|world|platform'
check platform 'shell|world|audio'
# GLUT belongs to the shell: it owns the window and the callbacks.
hits=$(grep -rn "GL/freeglut.h\|GL/glut.h" "$root/world" "$root/audio" "$root/platform")
if [ -n "$hits" ]; then
    echo "only the shell talks to GLUT:"
    echo "$hits"
    status=1
fi
[ $status = 0 ] && echo "layering: ok"
exit $status
