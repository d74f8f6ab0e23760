#pragma once
// A room of dummy enemies for the relic effect objects: the enemy fixture's battle managers
// (seeded random, 1/60 s frames), the relic manager with the effect templates and the shipped
// tuning, the damage rules with a special-state engine, and a player with a relic attack of 10,
// a body trigger and 1000 HP.
#include <memory>

#include "abilities/RelicManager.hpp"
#include "battle/SpecialState.hpp"
#include "content/abilities/Register.hpp"
#include "content/abilities/RelicStrikeTemplates.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"

namespace qm::test {

class RelicRoom : public enemytest::BattleFixture {
  protected:
    static constexpr int32_t kAttack = 10;

    void SetUp() override {
        enemytest::BattleFixture::SetUp();
        content::abilities::RegisterRelicStrikeTemplates(*world);
        platform::GameObject* managers = world->Find("Managers");
        time = managers->AddComponent<TimeManager>();
        collisions->_scrSpecialState = managers->AddComponent<SpecialState>();
        relics = world->CreateObject("RelicManager")->AddComponent<RelicManager>();
        relics->_listRelicValueData = content::abilities::RelicValueAssets();
        for (const auto& [no, kind] : GameDataDefine::_dicRelic) {
            RelicData row;
            row.No = no;
            row.Type_enum = kind;
            row.Rank = 1;
            row.Own_Limit = 9;
            relics->_listRelicDataClone.push_back(row);
        }
        relics->_listRelicPref = content::abilities::RelicStrikePrefs();
        player->_clPlayerStat = std::make_unique<PlayerStat>();
        player->_clPlayerStat->_iHp = player->_clPlayerStat->_iHpMax = 1000;
        player->_playerNormalData = std::make_unique<CharacterData>();
        player->_playerNormalData->At = kAttack;
        player->gameObject()->SetTag("Player");
        auto* body = player->gameObject()->AddComponent<platform::CapsuleCollider>();
        body->SetIsTrigger(true);
        body->SetRadius(0.4f);
        relics->_player = player;
        Steps(1);
    }

    // Enemies past their appearance, standing still at the points, seen by the camera.
    std::vector<Enemy*> Place(const std::vector<platform::Vector3>& points) {
        StartRoom(1, StageType::WAVE);
        std::vector<Enemy*> out;
        for (size_t i = 0; i < points.size(); ++i) {
            manager->_iEnemyCount_TotalCreate += 1;
            out.push_back(manager->CreateSlime());
        }
        StepSeconds(0.6f);
        for (size_t i = 0; i < out.size(); ++i) {
            if (auto* navi = out[i]->_navi.get()) navi->SetEnabled(false);
            out[i]->transform()->SetPosition(points[i]);
            out[i]->_bVisibleOnCamera = true;
        }
        return out;
    }

    RelicDataScriptableObject& Asset(RelicTemper t) { return *relics->FindRelicDataScriptObj(t); }
    float& R(RelicTemper t, size_t i) { return Asset(t)._listReturnValue.at(i); }
    float& V(RelicTemper t, size_t i) { return Asset(t)._listRelicValue.at(i); }
    // The damage per hit the hooks give: trunc(factor x relic attack).
    static int32_t Dmg(float factor) { return static_cast<int32_t>(factor * static_cast<float>(kAttack)); }
    // Pool objects of a kind, and those of them in use.
    template <typename K = Relic>
    std::vector<K*> Pool(RelicTemper t) {
        std::vector<K*> out;
        for (auto& r : relics->_listRelicPrefClone)
            if (r && r->_eTemper == t) out.push_back(dynamic_cast<K*>(r.get()));
        return out;
    }
    int Busy(RelicTemper t) {
        int n = 0;
        for (Relic* r : Pool(t)) n += r->gameObject()->activeInHierarchy();
        return n;
    }
    bool Cooling(RelicTemper t) const {
        return relics->_listReuse && std::count(relics->_listReuse->begin(), relics->_listReuse->end(), t) > 0;
    }
    // HP lost by each enemy since `before`.
    static std::vector<int32_t> Lost(const std::vector<Enemy*>& list, const std::vector<int32_t>& before) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < list.size(); ++i) out.push_back(before[i] - list[i]->_iHp);
        return out;
    }
    static std::vector<int32_t> Hp(const std::vector<Enemy*>& list) {
        std::vector<int32_t> out;
        for (Enemy* e : list) out.push_back(e->_iHp);
        return out;
    }

    TimeManager* time = nullptr;
    RelicManager* relics = nullptr;
};

}  // namespace qm::test
