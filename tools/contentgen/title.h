#pragma once
// The title picture: data/screens/title.png, 640 by 480.

#include <string>

namespace cg {

bool gentitle(const std::string& root);

} // namespace cg
