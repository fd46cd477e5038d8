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
    using namespace behaviour;
    switch (s->ai) {
    case aisimple:
        simpleAi(dt, s);
        break;
    case aicoswav:
        cosWav(dt, s);
        break;
    case aicircle:
        circle(dt, s);
        break;
    case aiwait:
        behaviour::wait(dt, s);
        break;
    case aifake:
        fake(dt, s);
        break;
    case aicomplex:
        behaviour::complex(dt, s);
        break;
    case aiinvade:
        invade(dt, s);
        break;
    case aihangout:
        hangout(dt, s);
        break;
    case ainasty:
        nasty(dt, s);
        break;
    case ailightning:
        lightning(dt, s);
        break;
    case aidogfight:
        dogfight(dt, s);
        break;
    case aicircleshoot:
        circleShoot(dt, s);
        break;
    case aisteadyhangout:
        steadyHangout(dt, s);
        break;
    case aiassault:
        assault(dt, s);
        break;
    case aibuzzandescape:
        buzzAndEscape(dt, s, targets);
        break;
    default:
        printf("Unhandled AI %d\n", s->ai);
        break;
    }
    keepinbounds(s);
}
