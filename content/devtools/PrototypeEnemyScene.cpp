// "PrototypeEnemyScene": a developer scene in which the prototype enemy plays its fixture
// script against a standing target in one flat room: it appears, idles, patrols and closes in,
// dashes, jumps, fires, makes its random moves and starts again; 14 s in it is struck down and
// goes 1.3 s later. The engine traces each state it enters; this scene adds the shots, the
// blow and the end.
#include <fmt/format.h>

#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/devtools/OldEnemyTemplates.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "devtools/Enemy_Slime_Pattern_Gather1.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::devtools {

namespace {

// Compared with the world's clock, not with a time counted from this scene's Start.
constexpr float kStrikeTime = 14;

// The row is made in code, so the scene reads no table for it. Its number is the one the builder
// gives the enemy, and its 100 HP has to stay below the blow in Update.
qm::EnemyData SceneRow() {
    qm::EnemyData r;
    r.No = kPrototypeEnemyNo;
    r.HP = 100;
    r.At = 10;
    r.Knock_Back_Rate = 0.5f;
    r.Hold_Time = 1;
    r.Chase_Range = 20;
    r.Chase_Speed = 4;
    r.Chase_Distance = 4;
    r.Chase_Distance_Vari = 1;
    r.At_Coe_1 = 1;
    r.Attack_Range_1 = 6;
    r.Attack_Speed_1 = 12;
    r.At_Coe_2 = 1.5f;
    r.Attack_Range_2 = 8;
    r.Attack_Speed_2 = 0.8f;
    r.At_Coe_3 = 0.5f;
    r.Attack_Range_3 = 10;
    r.Attack_Speed_3 = 1;
    r.Move_Speed = 3;
    r.Move_Distance = 2;
    r.Move_Distance_Vari = 1;
    r.Move_Min = 2;
    r.Move_Max = 3;
    return r;
}

// Start spawns the enemy and sets it up; Update then only watches it from outside, compares each
// frame with the last one and traces what changed. The single thing it does to the enemy is the
// blow.
class PrototypeEnemyRun : public platform::Component {
public:
    // Has to be set before Start runs, which reads its transform without a check.
    platform::Ref<platform::GameObject> _goTarget;

    void Start() override {
        // The stage is marked as started before the enemy exists; without a stage manager the step
        // is skipped.
        if (qm::StageManager* stages = qm::StageManager::_this.get()) stages->_bStageStart = true;
        platform::GameObject* go = world().Instantiate(kPrototypeFixture);
        go->transform()->SetPosition({0, 0, 0});
        enemy_ = go->GetComponent<qm::Enemy_Slime_Pattern_Gather1>();
        // The enemy gets its row first, then its place on the floor, then its target.
        enemy_->Init(0, std::make_shared<qm::EnemyData>(SceneRow()), nullptr, {}, {});
        enemy_->InitNavi({0, 0, 0});
        enemy_->SetTarget(_goTarget->transform());
        Trace("appears; the target stands 12 ahead");
    }

    void Update() override {
        qm::Enemy_Slime_Pattern_Gather1* e = enemy_.get();
        if (!e) return;
        // A shot shows in one of two ways: the list has grown, or more of its projectiles are
        // active than a frame ago because one was used again. With 3 made and 1 active, a reused
        // one raises the active count to 2 while the list stays at 3.
        if (e->ListBullet.size() != shots_ || ActiveShots(*e) > active_) {
            shots_ = e->ListBullet.size();
            Trace(fmt::format("fires (projectile {}, {} made)", kPrototypeBullet, shots_));
        }
        // Stored each frame, falls included, so that the next rise is measured from the current
        // count.
        active_ = ActiveShots(*e);
        // The flag limits the blow to one; 1000 is ten times the HP in SceneRow.
        if (!struck_ && world().time().time >= kStrikeTime) {
            struck_ = true;
            e->UseHp(-1000);
            Trace("struck down");
        }
        // The end is read from the enemy's own object turning inactive, and it counts only after
        // the blow.
        if (struck_ && !gone_ && !e->gameObject()->activeSelf()) {
            gone_ = true;
            Trace("gone");
        }
    }

private:
    // References whose projectile no longer exists are skipped.
    static size_t ActiveShots(const qm::Enemy_Slime_Pattern_Gather1& e) {
        size_t n = 0;
        for (const auto& ref : e.ListBullet)
            if (auto* b = ref.get(); b && b->gameObject()->activeSelf()) ++n;
        return n;
    }
    // Without an enemy the position is given as the origin.
    void Trace(const std::string& what) {
        const platform::Vector3 p = enemy_ ? enemy_->transform()->position() : platform::Vector3{0, 0, 0};
        world().trace().Add(world().time().frameCount,
                            fmt::format("prototype: {} at ({:.2f}, {:.2f})", what, p.x, p.z));
    }

    platform::Ref<qm::Enemy_Slime_Pattern_Gather1> enemy_;
    size_t shots_ = 0, active_ = 0;
    bool struck_ = false, gone_ = false;
};

void BuildPrototypeEnemyScene(platform::World& w, platform::Scene&) {
    platform::GameObject* managers = w.CreateObject("Managers");
    // An existing coroutine manager is kept; the other managers are added each time the scene is
    // built.
    if (!qm::CoroutineManager::_this) managers->AddComponent<qm::CoroutineManager>();
    managers->AddComponent<qm::TimeManager>();
    managers->AddComponent<qm::StageManager>();
    managers->AddComponent<qm::UIManager>();
    auto* effects = managers->AddComponent<qm::EffectManager>();
    effects->_goSpawn = content::enemies::kSpawnEffect;
    effects->_scrWarningMonster = content::enemies::kWarningMonster;
    platform::GameObject* bullets = w.CreateObject("Bullets");
    bullets->AddComponent<qm::BulletManager>();
    bullets->AddComponent<qm::BulletDataManager>();
    content::enemies::AddEnemyBullets(w);
    BuildFixtureStage(w);

    platform::GameObject* target = w.CreateObject("Target");
    // 12 ahead of the enemy's start at the origin, well inside the floor's half side of 30.
    target->transform()->SetPosition({0, 0, 12});
    w.CreateObject("PrototypeEnemyRun")->AddComponent<PrototypeEnemyRun>()->_goTarget = target;
}

}  // namespace

void RegisterPrototypeEnemyScene(platform::World& world) {
    world.scenes().Register("PrototypeEnemyScene", BuildPrototypeEnemyScene);
}

}  // namespace content::devtools
