#pragma once
// The texts behind the text columns of the table rows. A row operation
// whose name begins with GetLocalText_ returns the text of its column's key among the table-field
// texts in the current language (LocalizingManager::GetLocalizingValue_JsonData), or
// the column itself when that text is empty.
//
// Seam: the rows cannot reach the localisation manager before it exists, so it installs its lookup
// here when it is created and removes it when destroyed (it is the one owner of `_lookup`). With no
// lookup installed every key yields the empty text, so every column shows as written.
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/GameState.hpp"

namespace qm {

struct TableText {
    static inline std::function<std::string(const std::string& key)> _lookup;
    static inline const bool _resetWithWorld = GameState::AddReset(+[] { _lookup = nullptr; });

    // The table-field text of the key in the current language; empty without a lookup.
    static std::string Lookup(const std::string& key);
    // Lookup(column), or the column itself when that is empty.
    static std::string LocalOr(const std::string& column);
    // TutorialData::GetLocalText_Desc: every key looked up, or the keys unchanged when any one of
    // them yields the empty text.
    static std::vector<std::string> LocalOrAll(const std::vector<std::string>& keys);
};

}  // namespace qm
