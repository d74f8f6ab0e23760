/*
 * Turns text keys into texts through the one installed lookup; an empty result counts as a miss,
 * and the fallbacks then show keys.
 */
#include "foundation/tables/TableText.hpp"

namespace qm {

std::string TableText::Lookup(const std::string& key) {
    return _lookup ? _lookup(key) : std::string();
}

std::string TableText::LocalOr(const std::string& column) {
    std::string text = Lookup(column);
    return text.empty() ? column : text;
}

std::vector<std::string> TableText::LocalOrAll(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const auto& key : keys) {
        std::string text = Lookup(key);
        // One miss discards the texts gathered so far, so texts and keys never mix.
        if (text.empty()) return keys;
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace qm
