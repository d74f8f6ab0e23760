/*
 * Looks up texts by key and falls back to the keys, so callers can still index the result by key
 * position.
 */
#include "online/title/TitleTexts.hpp"

#include "foundation/localization/LocalizingManager.hpp"

namespace qm {

std::vector<std::string> TitleTexts(const std::vector<std::string>& keys) {
    if (auto* loc = LocalizingManager::_this.get()) return loc->GetLocalizingValues(keys);
    return keys;
}

}  // namespace qm
