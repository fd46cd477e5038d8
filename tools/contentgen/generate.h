#pragma once
// Makes every image of the game's data directory.

#include <string>

namespace cg {

// Writes all images under root/data/...; returns false (after printing why)
// when one cannot be made or written.
bool generateall(const std::string& root);

} // namespace cg
