/*
 * Gives the equipment screens their sprites, texts, sounds, trace lines and list cells without
 * each caller testing for managers. The sprite setters share one path: an empty image handle ends
 * the call, otherwise the atlas is asked and Named replaces a null answer with a blank sprite that
 * carries only the name. Locals and LocalJson hand back the keys when there is no localizing
 * manager, and a sound is skipped when there is no audio manager.
 */
#include "equipment_shop/EquipShopUi.hpp"

#include <fmt/format.h>

#include "equipment_shop/Inventory_Slot.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/World.hpp"

namespace qm::equipui {

namespace {
// The name stays readable in a run without atlases (tests, a headless trace).
platform::SpritePtr Named(platform::SpritePtr s, const std::string& name) {
    // Null means either no atlas or no sprite found. Both end in a named sprite, so an image is
    // never left with a null one by these setters.
    if (s) return s;
    auto p = std::make_shared<platform::Sprite>();
    p->name = name;
    return p;
}
}  // namespace

Inventory_Slot* NewInventorySlot(platform::Component& owner, const std::string& templateName, platform::Transform* parent) {
    platform::World& world = owner.world();
    auto* go = world.Instantiate(templateName, parent);
    auto* slot = go ? go->GetComponent<Inventory_Slot>() : nullptr;
    // The caller only gets null here and would have no handle on the new object, so it is removed
    // at once instead of staying under the parent.
    if (!slot && go) world.Destroy(go);
    return slot;
}

void SetEtcSprite(const platform::Ref<platform::Image>& img, const std::string& name) {
    auto* i = img.get();
    if (!i) return;
    auto* atlas = MyAtlasManager::_this.get();
    i->sprite = Named(atlas ? atlas->GetEtcSprite(name) : nullptr, name);
}
void SetEquipSprite(const platform::Ref<platform::Image>& img, const std::string& itemNo) {
    auto* i = img.get();
    if (!i) return;
    auto* atlas = MyAtlasManager::_this.get();
    // EquipSpriteName is static, so the fallback name can be formed even without an atlas
    // instance.
    i->sprite = Named(atlas ? atlas->GetEquipSprite(itemNo) : nullptr, MyAtlasManager::EquipSpriteName(itemNo));
}
void SetMaterialSprite(const platform::Ref<platform::Image>& img, const std::string& matNo) {
    auto* i = img.get();
    if (!i) return;
    auto* atlas = MyAtlasManager::_this.get();
    // The fallback name is built from the number: material 12 gives "icon_material_12".
    i->sprite = Named(atlas ? atlas->GetMaterialSprite(matNo) : nullptr, "icon_material_" + matNo);
}
void SetSlotBgEmpty(const platform::Ref<platform::Image>& img) {
    auto* i = img.get();
    if (!i) return;
    auto* atlas = MyAtlasManager::_this.get();
    i->sprite = Named(atlas ? atlas->GetEtcSprite_ItemSlotBg() : nullptr, "bg_slot_empty");
}
void SetSkillSprite(const platform::Ref<platform::Image>& img, const std::string& skillNo) {
    auto* i = img.get();
    if (!i) return;
    auto* atlas = MyAtlasManager::_this.get();
    i->sprite = Named(atlas ? atlas->GetEtcSprite_Skill(skillNo) : nullptr, "skill_" + skillNo);
}

std::string Local(const std::string& key) { return lobbyui::Localized(key); }
// The fallback keeps one entry per key in the same order, so callers can index the result by key
// position.
std::vector<std::string> Locals(const std::vector<std::string>& keys) {
    auto* l = LocalizingManager::_this.get();
    return l ? l->GetLocalizingValues(keys) : keys;
}
std::string LocalJson(const std::string& key) {
    auto* l = LocalizingManager::_this.get();
    return l ? l->GetLocalizingValue_JsonData(key) : key;
}
void PlaySfx(const std::string& name) {
    if (auto* a = AudioManager::_this.get()) a->PlaySFX(name);
}

// The line is stamped with the frame count of the component's own world.
void Trace(const platform::Component& c, const std::string& line) {
    c.world().trace().Add(c.world().time().frameCount, line);
}

// Seven significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. Larger values turn to
// exponent form, so 12345678 shows as 1.234568e+07.
std::string General(double v) { return fmt::format("{:.7g}", v); }

}  // namespace qm::equipui
