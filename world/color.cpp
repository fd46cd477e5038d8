/*
 * Defines the shared named colours; black alone has alpha 0.
 */
#include "world/color.h"

const COLOR white(1, 1, 1, 1);
const COLOR black(0, 0, 0, 0);
const COLOR red(1, 0, 0, 1);
const COLOR green(0, 1, 0, 1);
const COLOR blue(0, 0, 1, 1);
