#pragma once
// Helpers every lobby screen uses: show, hide and write through handles that may be empty (a
// screen built without one of its parts still runs), and texts by localisation key.
#include <string>

#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Text.hpp"

namespace qm::lobbyui {

inline void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
inline void SetText(const platform::Ref<platform::Text>& t, std::string s) {
    if (auto* p = t.get()) p->SetText(std::move(s));
}
// The key itself when no localisation is loaded (tools and bare test scenes).
inline std::string Localized(const std::string& key) { return LocalizedText(key); }

}  // namespace qm::lobbyui
