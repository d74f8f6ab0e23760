#include "content/enemies/Register.hpp"

#include "content/enemies/EnemyTemplates.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/World.hpp"

namespace content::enemies {

namespace {
// Enemy numbers of the shipped enemy table: slimes 1001 to 1024, bosses 2001 to 2022.
constexpr int kFirstSlime = 1001, kLastSlime = 1024, kFirstBoss = 2001, kLastBoss = 2022;
}  // namespace

std::vector<qm::EnemyPref> EnemyPrefs() {
    std::vector<qm::EnemyPref> out;
    for (int no = kFirstSlime; no <= kLastSlime; ++no) out.push_back({no, EnemyTemplateName(no)});
    for (int no = kFirstBoss; no <= kLastBoss; ++no) out.push_back({no, EnemyTemplateName(no)});
    return out;
}

void Register(platform::World& world) {
    for (const qm::EnemyPref& pref : EnemyPrefs()) {
        DummySpec spec;
        spec.iEnemyNo = pref._iEnemyNo;
        if (pref._iEnemyNo >= kFirstBoss) {
            spec.fScale = 2;
            spec.fHitRadius = 1;
        }
        world.RegisterTemplate(pref._strTemplate, [spec](platform::World& w, platform::Transform* parent) {
            return BuildDummyEnemy(w, parent, spec);
        });
    }
    world.RegisterTemplate(kSpawnEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kSpawnEffect, 1.0f);
    });
    world.RegisterTemplate(kShieldEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kShieldEffect, 0);
    });
    world.RegisterTemplate(kAtkUpEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kAtkUpEffect, 0);
    });
}

void AddEnemyManager(platform::World& world) {
    platform::GameObject* go = world.CreateObject("EnemyManager");
    go->AddComponent<qm::EnemyManager>();
    if (qm::EnemyDataManager* data = qm::EnemyDataManager::_this.get(); data && data->_listEnemyPref.empty())
        data->_listEnemyPref = EnemyPrefs();
}

}  // namespace content::enemies
