#include "world/prices.h"

int gunprice(gun*) {
    return 0;
}

int shipprice(ship*) {
    return 0;
}
