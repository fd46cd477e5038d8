#include "world/patterns.h"

void doshots(gun*, std::list<shot>*, ship*) {}
