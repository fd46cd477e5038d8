#!/usr/bin/env bash
# The reaper of a test run: ends the run when its supervisor is gone without
# ending it (killed with SIGKILL, by the out-of-memory killer, or by a
# runner's last resort, none of which a script can catch).
#
# Usage: reaper.sh MARK RUNTMP, started by the supervisor in a session of
# its own, its standard input the read end of a pipe that the supervisor
# alone holds open for writing.  The supervisor writes "run PID" once the
# run is started and "done" once it has ended the run itself.  When the pipe
# ends without "done", the supervisor is gone: the reaper ends every process
# of the run and removes its temporary directory.
set -u
# shellcheck source=tools/testrun/session.sh
source "$(dirname "$0")/session.sh"

mark=$1 runtmp=$2 run=
while read -r word value; do
    case $word in
    run) run=$value ;;
    done) exit 0 ;;
    esac
done
endrun "$mark" "$run"
removetree "$runtmp"
echo "== the test run's supervisor is gone: every process of the run ended," \
    "its temporary files removed" >&2 || true
