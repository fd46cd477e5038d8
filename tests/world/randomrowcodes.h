#pragma once
// The behaviour codes a row of ships whose behaviour the schedule draws at
// random may get: the behaviour table's rows marked for random rows, in
// table order.

#include "world/ai.h"

#include <vector>

inline std::vector<int> randomrowcodes() {
    std::vector<int> codes;
    for (const behaviourrow& row : behaviours())
        if (row.randomrow) codes.push_back(row.code);
    return codes;
}
