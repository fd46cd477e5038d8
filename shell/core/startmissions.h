#pragma once
// The missions open at a campaign's start, for start-up and for the campaigns
// begun afresh after a corrupt save.

#include <vector>

// Both lists become `count` long (none for a count below 1), open exactly
// where the header of level i says `alwaysopen`.
void openstartmissions(int count, std::vector<bool>& p1missions, std::vector<bool>& p2missions);
