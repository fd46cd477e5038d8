#include "shell/phasetable.h"

#include "shell/globals.h"
#include "shell/phases.h"

void runphaselogic() {
    switch (gamephase) {
    default:
        break;
    }
}

void drawphase() {
    switch (gamephase) {
    default:
        break;
    }
}
