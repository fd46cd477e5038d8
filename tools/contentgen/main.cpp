// contentgen OUTDIR: draws every image of the game's data directory into
// OUTDIR/data/..., the same bytes on every run.

#include "tools/contentgen/generate.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: contentgen OUTDIR\n");
        return 2;
    }
    return cg::generateall(argv[1]) ? 0 : 1;
}
