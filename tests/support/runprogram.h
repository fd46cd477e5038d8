#pragma once
// Runs a program of the build from a test, its arguments handed over as they
// stand: no shell comes between, so a path with blanks or quotes in it (a
// build directory, a temporary one) stays one argument.

#include <string>
#include <vector>

// Runs `args[0]` with `args` as its arguments, its output thrown away (its
// errors go to the test's own, to be read where it fails), and waits for
// it.  Its exit status; -1 when it could not be
// started or did not exit by itself (a signal ended it).
int runprogram(const std::vector<std::string>& args);
