// The battle HUD's developer stat panel: the player's stats and the relic modifiers, with a
// relic browser on keyboard keys. Only its routine fills it and reads the keys; nothing starts
// that routine in the running game.
#include <array>

#include "abilities/RelicManager.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/ui/InputQueue.hpp"

namespace qm {

namespace {

// Size of the name table, upper bound in RelicKindName and wrap point of the browser. A name
// beyond this count fails to compile, while a missing one leaves a null pointer at the end of the
// table.
constexpr int32_t kRelicKinds = 90;

// Indexed by the same number that RelicSelect and RelicDelete cast to RelicTemper, so the order
// must follow that enum: 0 is ATK_BOOST, 6 is FIRE. A name out of place would show one relic and
// acquire another.
constexpr std::array<const char*, kRelicKinds> kRelicNames = {
"ATK_BOOST",
"DR_BOOST",
"ATKS_BOOST",
"CRITICAL_BOOST",
"DODGE_BOOST",
"HP_BOOST",
"FIRE",
"ICE",
"POISON",
"LIGHTNING",
"FIRE_CIRCLE",
"ICE_CIRCLE",
"POISON_CIRCLE",
"LIGHTNING_CIRCLE",
"HEAL",
"HEAL_BOOST",
"VAMPIRE",
"INVINCIBLE",
"REFRACTION",
"REFLACTION",
"PENETRATION",
"MULTI_SHOT",
"FORWARD_SHOT",
"SIDE_SHOT",
"DIAGONAL_SHOT",
"HEAD_SHOT",
"SLOW",
"AT_BY_HP",
"DR_BY_HP",
"ATKS_BY_HP",
"CRITICAL_BY_HP",
"DODGE_BY_HP",
"BODYCHECK",
"EXTRA_LIFE",
"BATTERY",
"SKILL_BOOST",
"BLAST",
"MEDITATION",
"DEFENCE_FIELD",
"STRETCHER",
"BERSERKER",
"SPRINT",
"ARMOR_PIERCING",
"EXP_POTION",
"ADVENTURER",
"GREED",
"HERMORRHAGE",
"GLASS_CANNON",
"SLIME_SALVE",
"POWER_BULLET",
"DRONE_ATK_BOOST",
"DRONE_QUICK_RELOAD",
"SELF_DESTRUCTION_ROBOT",
"FRAGMENT_BULLET",
"ENERGY_BOLT",
"LASER",
"HOMING_MISSILE",
"FLAME_BOOTS",
"EXORICISM_SWORD",
"AMULET",
"HOLY_WATER",
"VETERAN_KILLER",
"VETERAN_SNIPER",
"TELESCOPE",
"MAGNIFIER",
"ARC_GENERATOR",
"CRITICAL_BULLET",
"CARD_SHUFFLE",
"UNCONSCIOUSNESS",
"BLOOD_REVIVE",
"FAKE_IDOL",
"UNSTABLE_ELIXIR",
"BURN_ONES_BOATS",
"TOOLBOX",
"CHAIN_LIGHTNING",
"JUDGEMENT",
"TURRET",
"CHAKRAM",
"DISPERSION_SWORD",
"FROZEN_DAGGER",
"SPRIAL_SAW",
"TURTLE_SHELL",
"VOID_SPHERE",
"BUFF_STATION",
"LASER_FENCE",
"MADNESS_MASK",
"EMERGENCY_ESCAPE",
"DREAMCATCHER",
"SKILL_BATTERY",
"EVIL_EYE"
};

// A text that is not set is skipped, so a panel with only some of its fields still works.
void Put(const platform::Ref<platform::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

// The range test comes before the cast to size_t, which would turn the starting value -1 into a
// huge index.
const char* UIManager::RelicKindName(int32_t iKind) {
    return iKind >= 0 && iKind < kRelicKinds ? kRelicNames[static_cast<std::size_t>(iKind)] : "";
}

void UIManager::OpenInfoTest(bool bOpen) {
    // The else pairs with the test of bOpen, not with the outer ifs. Without a TimeManager the
    // time is left as it is, but the panel is still shown or hidden.
    if (!DeveloperProbe::IsSettingUIOpen())
        if (TimeManager* time = TimeManager::_this.get()) {
            if (bOpen)
                time->Pause();
            else
                time->Play();
        }
    Show(_goInfoTest, bOpen);
}

void UIManager::InformationTest(Player* player, const RelicNormalStat& stat) {
    using NT = NumberText;
    // Without a player or a relic manager the texts fed by it keep what they showed last, while
    // the values of stat are written on every call.
    if (player) {
        Put(_txtAt, std::to_string(player->GetAttack()));
        Put(_txtAtRate, NT::General(player->GetAttackRate()));
        Put(_txtAts, NT::General(player->GetAttackSpeed()));
        Put(_txtAtsRate, NT::General(player->GetAtsRate()));
        Put(_txtDRRate, NT::General(player->GetDRRate()));
        Put(_txtCriChance, NT::General(player->GetCriChance()));
        Put(_txtDodgeChance, NT::General(player->GetDodChance()));
        Put(_txtHpMax, std::to_string(player->GetHpMax()));
        Put(_txtHpRate, NT::General(player->GetHpMaxRate()));
        Put(_txtHealRate, NT::General(player->GetHealRate()));
        Put(_txtMoveSpeedRate, NT::General(player->GetMoveSpeed()));
    }
    if (const RelicManager* relics = RelicManager::_this.get()) {
        Put(_txtDamageRate, NT::General(relics->GetDamage()));
        Put(_txtEnemyDamageRate, NT::General(relics->GetEnemyDamage()));
    }
    Put(_txtExpRate, NT::General(stat._fExpRate));
    Put(_txtGoldRate, NT::General(stat._fGoldRate));
    Put(_txtHeadShotChance, NT::General(stat._fHeadShotChance));
    Put(_txtBloodsuckingRate, NT::General(stat._fBloodsuckingRate));
    Put(_txtSkillCoolTimeRate, NT::General(stat._fSkillCoolTimeRate));
    Put(_txtSkillAtRate, NT::General(stat._fSkillAtRate));
}

void UIManager::NextRelic() {
    // Also brings the start value into range: -1 becomes 0, 88 becomes 89, and 89 wraps to 0.
    _iCurrentRelic = _iCurrentRelic >= kRelicKinds - 1 ? 0 : _iCurrentRelic + 1;
    Put(_txtRelic, RelicKindName(_iCurrentRelic));
}

void UIManager::BeforRelic() {
    // Anything at or below 0 wraps to the last kind, so 0 and an unset -1 both give 89.
    _iCurrentRelic = _iCurrentRelic <= 0 ? kRelicKinds - 1 : _iCurrentRelic - 1;
    Put(_txtRelic, RelicKindName(_iCurrentRelic));
}

void UIManager::RelicSelect() {
    // Acts on the relic whose name is displayed. It needs an index already in range, which
    // IEInformationTest ensures by calling NextRelic before it reads any key.
    if (RelicManager* relics = RelicManager::_this.get()) relics->AcquireRelic(static_cast<RelicTemper>(_iCurrentRelic));
}

void UIManager::RelicDelete() {
    if (RelicManager* relics = RelicManager::_this.get()) relics->DeleteRelic(static_cast<RelicTemper>(_iCurrentRelic));
}

platform::Routine UIManager::IEInformationTest(platform::Ref<UIManager> self) {
    // The HUD can go away while the routine is suspended, so self is tested again after every
    // yield before it is used.
    if (!self) co_return;
    Show(self->_goInfoTest, false);
    // Until a player exists the routine only waits, and no key is read.
    while (!(PlayerManager::_this && PlayerManager::_this->_scrPlayer)) {
        co_yield nullptr;
        if (!self) co_return;
    }
    platform::Ref<Player> player = PlayerManager::_this->_scrPlayer;
    self->NextRelic();
    for (;;) {
        if (!self) co_return;
        // Both flags are sampled before any key is handled, so a Backspace that closes the panel
        // cannot open it again in the same frame.
        const bool shown = self->_goInfoTest && self->_goInfoTest->activeSelf();
        const bool settingOpen = DeveloperProbe::IsSettingUIOpen();
        if (shown) {
            const RelicManager* relics = RelicManager::_this.get();
            self->InformationTest(player.get(), relics ? relics->_normalStat : RelicNormalStat{});
            using platform::KeyCode;
            // At most one key acts per frame, the first match in this order. While the settings UI
            // is open, Backspace is ignored but the relic keys still work.
            if (platform::Input::GetKeyDown(KeyCode::Backspace) && !settingOpen)
                self->OpenInfoTest(false);
            else if (platform::Input::GetKeyDown(KeyCode::Equals))
                self->NextRelic();
            else if (platform::Input::GetKeyDown(KeyCode::Minus))
                self->BeforRelic();
            else if (platform::Input::GetKeyDown(KeyCode::Insert))
                self->RelicSelect();
            else if (platform::Input::GetKeyDown(KeyCode::Home))
                self->RelicDelete();
            else if (platform::Input::GetKeyDown(KeyCode::Delete))
                if (RelicManager* relics = RelicManager::_this.get()) relics->DeleteRelicAll();
        } else if (platform::Input::GetKeyDown(platform::KeyCode::Backspace) && !settingOpen) {
            self->OpenInfoTest(true);
        }
        co_yield nullptr;
    }
}

}  // namespace qm
