#pragma once
// The title's localised texts (the keys themselves while no localisation is loaded).
#include <string>
#include <vector>

namespace qm {

std::vector<std::string> TitleTexts(const std::vector<std::string>& keys);

}  // namespace qm
