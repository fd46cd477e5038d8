#include "world/ai.h"

#include <cstdio>

#include "world/ship.h"

namespace {

// Every behaving ship stays within the play field sideways; one above the top
// edge is pulled in at a steady 50 units a second, one below the bottom edge
// leaves at full speed whatever its behaviour wanted.
void keepinbounds(ship* s) {
    if (s->x < 0)
        s->x = 0;
    else if (s->x > 640)
        s->x = 640;
    if (s->y > 480) s->vy = -50;
    if (s->y < 0) s->vy = -s->speed;
}

} // namespace

void handleAi(double dt, ship* s, std::list<ship>* targets) {
    if (const behaviourrow* row = behaviours().find(s->ai))
        row->run(dt, s, targets);
    else
        printf("Unhandled AI %d\n", s->ai);
    keepinbounds(s);
}
