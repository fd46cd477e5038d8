#include "world/gun.h"

gun::gun(FILE*, int gid) : gun() {
    id = gid;
}
