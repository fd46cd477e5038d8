# shellcheck shell=bash
# The environment in which the test command runs the sanitizer build.

# Mesa's software driver, the path of the first one installed; nothing if
# there is none.
swrastdriver() { ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true; }

# Exports it, for the sources in directory $1, with Mesa's software driver
# $2 preloaded.  Mesa's driver and libGLX keep allocations to process exit
# and are unloaded before the leak report; preloading the driver keeps their
# frames resolvable so the suppressions in the file can match them.
sanitizerenvof() {
    # The path is quoted for the sanitizers' option parser, which would end
    # it at a blank; the quote is one the path does not hold.
    local supp=$1/tests/sanitizer.supp quote="'"
    [[ $supp != *"'"* ]] || quote='"'
    export LSAN_OPTIONS="suppressions=$quote$supp$quote:print_suppressions=0"
    export ASAN_OPTIONS="verify_asan_link_order=0:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LD_PRELOAD="$2"
}
