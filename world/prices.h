#pragma once
// Every amount of money derives from these two prices.

#include "world/gun.h"
#include "world/ship.h"

// Twice the gun's damage per second, summed over every level up to its own.
// g's level is stepped during the call and restored.
int gunprice(gun* g);
// A ship's value from its stats, size and both guns; s is not changed.
int shipprice(ship* s);
