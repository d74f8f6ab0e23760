#pragma once
// Small helpers the equipment screens share: show or hide through a handle that may be empty,
// texts, sprites by name, localised texts and sounds when their managers exist.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/LobbyUi.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {
class Inventory_Slot;
}

namespace qm::equipui {

using lobbyui::Show;
template <typename C>
inline void ShowOf(const platform::Ref<C>& c, bool on) {
    if (auto* p = c.get()) p->gameObject()->SetActive(on);
}
template <typename C>
inline bool Shown(const platform::Ref<C>& c) {
    auto* p = c.get();
    return p && p->gameObject()->activeSelf();
}
inline bool Shown(const platform::Ref<platform::GameObject>& go) {
    auto* g = go.get();
    return g && g->activeSelf();
}
using lobbyui::SetText;
inline std::string TextOf(const platform::Ref<platform::Text>& t) {
    auto* p = t.get();
    return p ? p->text() : std::string();
}
// The parent object of a text, which the screens switch as a group.
inline void ShowParent(const platform::Ref<platform::Text>& t, bool on) {
    auto* p = t.get();
    if (!p) return;
    if (auto* parent = p->transform()->parent()) parent->gameObject()->SetActive(on);
}

// Sprites: from the general atlas by name, the item atlas by item number, the material atlas.
void SetEtcSprite(const platform::Ref<platform::Image>& img, const std::string& name);
void SetEquipSprite(const platform::Ref<platform::Image>& img, const std::string& itemNo);
void SetMaterialSprite(const platform::Ref<platform::Image>& img, const std::string& matNo);
void SetSlotBgEmpty(const platform::Ref<platform::Image>& img);
void SetSkillSprite(const platform::Ref<platform::Image>& img, const std::string& skillNo);

std::string Local(const std::string& key);
std::vector<std::string> Locals(const std::vector<std::string>& keys);
std::string LocalJson(const std::string& key);
void PlaySfx(const std::string& name);

// A line of the player's trace ("inventory: ...").
void Trace(const platform::Component& c, const std::string& line);

// A float in general form with up to seven significant digits (0.15 * 100 shows as 15).
std::string General(double v);

// A list cell of the inventory and the forge: an instance of the slot template below the
// parent, or null (and nothing left behind) when the template makes no Inventory_Slot.
Inventory_Slot* NewInventorySlot(platform::Component& owner, const std::string& templateName, platform::Transform* parent);

// Clears a list build's flag when its routine's frame goes (ended, stopped, or its owner
// destroyed), unless a newer build has taken the list over.
struct BuildFlagGuard {
    bool& flag;
    const uint32_t& current;
    uint32_t gen;
    ~BuildFlagGuard() {
        if (current == gen) flag = false;
    }
};

}  // namespace qm::equipui
