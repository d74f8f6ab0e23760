#pragma once
// The player's battle World with the damage rules and target enemies: dummy slimes placed by
// hand that stand still once they have appeared, each with its hit collider tagged "Enemy".
#include <memory>

#include "abilities/Skill.hpp"
#include "abilities/SkillManager.hpp"
#include "abilities/Skill_Range.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/PlayerFixture.hpp"
#include "battle/SpecialState.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm::test {

class SkillWorld : public PlayerWorld {
  protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        world.Get<platform::Layers>().Define(16, "Wall");
        world.Get<platform::Layers>().Define(11, "EnemyTarget");
        platform::GameObject* rules = world.CreateObject("Rules");
        states = rules->AddComponent<SpecialState>();
        collisions = rules->AddComponent<CollisionManager>();
        // The navigation queries of the battle's start-up object, without its start-up.
        platform::GameObject* gameObject = world.CreateObject("GameManager");
        game = gameObject->AddComponent<GameManager>();
        game->SetEnabled(false);
        GameObject* agent = world.CreateObject("NavQuery", gameObject->transform());
        auto* nav = agent->AddComponent<platform::NavMeshAgent>();
        nav->SetEnabled(false);
        game->_navagent = nav;
        Step(1);
    }
    using GameObject = platform::GameObject;

    // The battle start and the first room, with the rules bound to the player.
    void Begin(const std::string& character = "10001") {
        StartBattle(character);
        collisions->_scrSpecialState = states;
        collisions->Init();
        EnterRoom();
    }

    Enemy* Target(const platform::Vector3& pos, int hp = 1000, float radius = 0.75f) {
        content::enemies::DummySpec spec;
        spec.iEnemyNo = 9000 + static_cast<int>(targets.size());
        spec.fHitRadius = radius;
        GameObject* go = content::enemies::BuildDummyEnemy(world, nullptr, spec);
        auto* e = go->GetComponent<Enemy>();
        auto data = std::make_shared<EnemyData>();
        data->No = spec.iEnemyNo;
        data->HP = hp;
        data->Move_Type = 1;
        data->Chase_Range = 0;
        data->At_Coe_1 = 1;
        e->Init(0, data, player, {}, {});
        if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
        go->transform()->SetPosition(pos);
        if (Enemy_TargetColision* hit = e->_scrEnemyTargetColision.get()) hit->gameObject()->SetLayer(11);
        enemies->_listInUseEnemy.emplace_back(e);
        enemies->_iEnemyCount += 1;  // counted in the room like a spawned one
        targets.push_back(e);
        return e;
    }
    // Lets the placed targets finish appearing.
    void Appear() { StepSeconds(0.6f); }
    platform::Collider* Col(Enemy* e) { return e->_scrEnemyTargetColision->GetCollider(); }

    SkillManager& skills() { return *manager().GetSkillManager(); }
    // A pooled object of the current skill, cast by hand (the tests of one kind).
    template <typename T>
    T* Pooled() {
        Skill* s = skills().GetSkill();
        s->gameObject()->SetActive(true);
        return dynamic_cast<T*>(s);
    }

    SpecialState* states = nullptr;
    CollisionManager* collisions = nullptr;
    GameManager* game = nullptr;
    std::vector<Enemy*> targets;
};

}  // namespace qm::test
