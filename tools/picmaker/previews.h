// Composite previews for review: scenes with their sprites placed where the game puts them.
#pragma once
#include <string>

namespace pm {

void WritePreviews(const std::string& dir);

}  // namespace pm
