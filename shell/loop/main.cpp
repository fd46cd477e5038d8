/*
 * Hands the process over to startgame and returns its status.
 */
#include "shell/loop/startup.h"

int main(int argc, char** argv) {
    return startgame(argc, argv);
}
