/*
 * Shows short-lived texts over the battle from reused objects. A request is first noted in a short
 * history, then an inactive object is taken or a new one made, filled in, and finally activated
 * and played by Show. Plain and status texts stay in their lists for good and count as free while
 * inactive. Damage numbers instead move from their pool to the in-use list and come back through
 * ReturnPool.
 */
#include "battle/TextEffectManager.hpp"

#include <algorithm>

#include "battle/FloatingText.hpp"
#include "battle/BattleSeam.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/World.hpp"

namespace qm {

// Uses the manager's own stream when a manager exists and falls back to platform::Random
// otherwise.
float TextEffectManager::CosmeticRange(float min, float max) {
    if (TextEffectManager* texts = _this.get()) return texts->_cosmeticRandom.Range(min, max);
    return platform::Random::Range(min, max);
}

// Gives null for an empty template name, a failed instantiation or a template without a
// FloatingText, and callers must expect that. A good text is handed over inactive, the state the
// pools read as free.
FloatingText* TextEffectManager::Make(const std::string& templateName) {
    if (templateName.empty()) return nullptr;
    // Without a canvas the texts hang under the manager's own transform.
    platform::Transform* parent = _goCanvas ? _goCanvas->transform() : transform();
    platform::GameObject* go = world().Instantiate(templateName, parent);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) return nullptr;
    go->SetActive(false);
    return text;
}

void TextEffectManager::CreateFloatingText(int32_t iCount) {
    // Each round adds at most one text to each of three pools, so a count of 10 makes up to 30
    // objects. The damage pool shares the plain template.
    for (int32_t i = 0; i < iCount; ++i) {
        if (FloatingText* t = Make(_scrFloatingText)) _listFloatingText.emplace_back(t);
        if (FloatingText* t = Make(_scrFloatingTextDebuff)) _listFloatingTextDebuff.emplace_back(t);
        if (FloatingText* t = Make(_scrFloatingText)) _listFloatingTextDmg.emplace_back(t);
    }
}

// The object stays in its list while it is shown, and going inactive is what frees it, so nothing
// has to hand it back. The list grows by one only when no free entry is found.
FloatingText* TextEffectManager::TakeText(List& list, const std::string& templateName, const platform::Vector3& pos,
                                          const std::string& text, const platform::Color& color, bool bScaleUp) {
    FloatingText* free = nullptr;
    for (const auto& ref : list)
        if (FloatingText* t = ref.get(); t && !t->gameObject()->activeSelf()) {
            free = t;
            break;
        }
    if (!free) {
        free = Make(templateName);
        if (!free) return nullptr;
        list.emplace_back(free);
    }
    // The text is filled in before Show activates it, so the words of its previous use do not
    // appear.
    free->SetPosition(pos);
    free->SetScale(bScaleUp);
    free->SetText(text);
    free->SetColor(color);
    return free;
}

FloatingText* TextEffectManager::TakeDmg(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color,
                                         bool bScaleUp) {
    FloatingText* text = nullptr;
    // ReturnPool lists a text without deactivating it, so an entry here can still be active and
    // must be passed over.
    auto it = std::find_if(_listFloatingTextDmg.begin(), _listFloatingTextDmg.end(), [](const auto& ref) {
        return ref && !ref->gameObject()->activeSelf();
    });
    if (it != _listFloatingTextDmg.end()) {
        text = it->get();
        _listFloatingTextDmg.erase(it);
    } else {
        text = Make(_scrFloatingText);
        if (!text) return nullptr;
    }
    text->SetPosition(pos);
    text->SetScale(bScaleUp);
    text->SetDmg(iDmg);
    text->SetColor(color);
    // The callback looks the manager up when it runs instead of capturing it, so a call after the
    // manager is gone does nothing.
    text->SetAction([](FloatingText* t) {
        if (TextEffectManager::_this) TextEffectManager::_this->ReturnPool(t);
    });
    _listFloatingTextInUse.emplace_back(text);
    return text;
}

// Returning the same text twice changes nothing the second time: it is added only if the pool
// lacks it, and the in-use list no longer holds it.
void TextEffectManager::ReturnPool(FloatingText* text) {
    auto same = [text](const platform::Ref<FloatingText>& r) { return r.get() == text; };
    if (std::none_of(_listFloatingTextDmg.begin(), _listFloatingTextDmg.end(), same))
        _listFloatingTextDmg.emplace_back(text);
    std::erase_if(_listFloatingTextInUse, same);
}

// Takes the null that TakeText and TakeDmg give when no text could be made. Activating the object
// also marks it as busy for the next search.
void TextEffectManager::Show(FloatingText* text, bool bCri, bool bHeadshot) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->SetAnimation(bCri, bHeadshot);
    text->Play();
}

namespace {
void Remember(std::vector<TextEffectManager::Shown>& shown, std::string text, const platform::Color& color,
              bool debuff, bool critical = false, bool headshot = false) {
    // The oldest entry goes first: with 32 kept, the 33rd text pushes out the first.
    if (shown.size() >= TextEffectManager::kShownKept) shown.erase(shown.begin());
    shown.push_back({std::move(text), color, debuff, critical, headshot});
}
}  // namespace

void TextEffectManager::SetFloatingText(const platform::Vector3& pos, const std::string& text,
                                        const platform::Color& color, bool bScaleUp) {
    Remember(_listShown, text, color, false);
    // A miss is recognised by its exact colour alone, whatever the words say, and only the first
    // one is traced.
    if (!_bTracedMiss && color == GameDataDefine::_gColorMiss) {
        _bTracedMiss = true;
        battle::Trace(world(), "text: \"" + text + "\" in the miss colour (first of the battle)");
    }
    Show(TakeText(_listFloatingText, _scrFloatingText, pos, text, color, bScaleUp), false, false);
}

void TextEffectManager::SetFloatingText(const platform::Vector3& pos, const std::string& text, bool bCri,
                                        bool bHeadshot, bool bScaleUp) {
    // The history stores the critical colour, while the text object itself is given the normal
    // colour. Its critical and head-shot looks come from the flags passed to Show.
    Remember(_listShown, text, bCri ? GameDataDefine::_gColorCritical : GameDataDefine::_gColorNormal, false, bCri,
             bHeadshot);
    if (bHeadshot) battle::Trace(world(), "text: \"" + text + "\" with the critical and head-shot looks");
    Show(TakeText(_listFloatingText, _scrFloatingText, pos, text, GameDataDefine::_gColorNormal, bScaleUp), bCri,
         bHeadshot);
}

void TextEffectManager::SetFloatingTextDmg(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color,
                                           bool bScaleUp) {
    Remember(_listShown, std::to_string(iDmg), color, false);
    Show(TakeDmg(pos, iDmg, color, bScaleUp), false, false);
}

void TextEffectManager::SetFloatingTextDmg(const platform::Vector3& pos, int32_t iDmg, bool bCri, bool bHeadshot,
                                           bool bScaleUp) {
    Remember(_listShown, std::to_string(iDmg), bCri ? GameDataDefine::_gColorCritical : GameDataDefine::_gColorNormal,
             false, bCri, bHeadshot);
    if (bCri && !_bTracedCritical) {
        _bTracedCritical = true;
        battle::Trace(world(), "text: a critical hit's number " + std::to_string(iDmg) +
                                   " in the critical look (first of the battle)");
    }
    // As with the string overload, the flags and not the colour carry the critical look.
    Show(TakeDmg(pos, iDmg, GameDataDefine::_gColorNormal, bScaleUp), bCri, bHeadshot);
}

void TextEffectManager::SetFloatingTextDebuff(const platform::Vector3& pos, const std::string& text, bool bScaleUp) {
    // The debuff flag, not the stored white, is what tells a status entry apart in the history.
    Remember(_listShown, text, {1, 1, 1, 1}, true);
    Show(TakeText(_listFloatingTextDebuff, _scrFloatingTextDebuff, pos, text, GameDataDefine::_gColorNormal, bScaleUp),
         false, false);
}

}  // namespace qm
