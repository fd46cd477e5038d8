#include "world/ai.h"

// The behaviours are not written yet: a behaving ship coasts.
void handleAi(double, ship*, std::list<ship>*) {}
