#pragma once
// Seam until the damage rules land: the contact reports of the enemies' relays.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

#include <cstdint>
#include <string>

namespace qm {

class EnemyBody;
class EnemyMelee;

class CollisionManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(CollisionManager)
    void Init() {}

    int _iBodyHits = 0;  // seam bookkeeping
    int _iMeleeHits = 0;

    void CollisionEnemyBodyToPlayer(EnemyBody* /*body*/) { ++_iBodyHits; }
    void CollisionEnemyMeleeToPlayer(EnemyMelee* /*melee*/) { ++_iMeleeHits; }
    // A drop reaching the player: credited unless the player is dead.
    void CollisionItemToPlayer(int32_t iType, int32_t iAmount, const std::string& strNo);
};

}  // namespace qm

#include <fmt/format.h>

#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "progress/GameInfoManager.hpp"

inline void qm::CollisionManager::CollisionItemToPlayer(int32_t iType, int32_t iAmount, const std::string& strNo) {
    PlayerManager* players = PlayerManager::_this.get();
    Player* player = players ? players->GetPlayer() : nullptr;
    if (!player || player->IsDead()) return;
    GameInfoManager* info = GameInfoManager::_this.get();
    AudioManager* audio = AudioManager::_this.get();
    auto sound = [audio](const char* name) {
        if (audio) audio->PlaySFX(name);
    };
    switch (iType) {
        case 0:
            if (info) info->SetInfo_Gold(static_cast<float>(iAmount));
            sound("fx_coin");
            break;
        case 2:
            if (TextEffectManager* texts = TextEffectManager::_this.get())
                texts->SetFloatingTextDmg(player->transform()->position(), iAmount, GameDataDefine::_gColorHeal, false);
            player->UseHp(iAmount);
            sound("fx_heart");
            break;
        case 3: sound("fx_equipment"); break;
        case 4: sound("fx_material"); break;
        case 5:
            if (info) info->SetInfo_Material(strNo, iAmount);
            sound("fx_reward");
            break;
        default: return;
    }
    battle::Trace(world(), fmt::format("pickup: kind {} {} x{} credited", iType, strNo.empty() ? "-" : strNo, iAmount));
}
