/*
 * Fills the world with the enemies' templates and then hands their names to the battle scene's
 * managers. Registration comes first, because the projectile listing skips names that have no
 * template yet. Slimes and shots are validated before they are registered, and a refused one is
 * logged while the rest carry on. Two groups of enemies have registration calls of their own, and
 * the general loop steps around their numbers.
 */
#include "content/enemies/Register.hpp"

#include <algorithm>

#include "content/enemies/AuraCasterKinds.hpp"
#include "content/enemies/ElementGiantKinds.hpp"
#include "content/enemies/EndActionTemplates.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/SlimeTemplates.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/EffectManager.hpp"
#include "platform/core/Log.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/World.hpp"

namespace content::enemies {

namespace {
// Enemy numbers of the shipped enemy table: slimes 1001 to 1024, bosses 2001 to 2022.
constexpr int kFirstSlime = 1001, kLastSlime = 1024, kFirstBoss = 2001, kLastBoss = 2022;
}  // namespace

// Both ranges include their last number, giving 24 slimes and 22 bosses, 46 entries in ascending
// order. Register walks this same list, so a number added to a range also needs a kind in
// SlimeKindOf or it becomes a dasher.
std::vector<qm::EnemyPref> EnemyPrefs() {
    std::vector<qm::EnemyPref> out;
    for (int no = kFirstSlime; no <= kLastSlime; ++no) out.push_back({no, EnemyTemplateName(no)});
    for (int no = kFirstBoss; no <= kLastBoss; ++no) out.push_back({no, EnemyTemplateName(no)});
    return out;
}

void Register(platform::World& world) {
    DefineEndActionLayer(world);
    // The returned numbers are needed by the loop below, so this call has to stay ahead of it.
    const std::vector<int> elementKinds = RegisterElementGiantKinds(world);
    const std::vector<int>& auraCasters = AuraCasterNumbers();
    for (const qm::EnemyPref& pref : EnemyPrefs()) {
        // Skipping these numbers keeps the general slime builder from being registered under a
        // name that belongs to a kind with its own builder.
        if (std::find(elementKinds.begin(), elementKinds.end(), pref._iEnemyNo) != elementKinds.end()) continue;
        if (std::find(auraCasters.begin(), auraCasters.end(), pref._iEnemyNo) != auraCasters.end()) continue;
        DummySpec spec;
        spec.iEnemyNo = pref._iEnemyNo;
        // The slime numbers end below the boss numbers, so one comparison splits them: 1024 keeps
        // the default body, 2001 gets scale 2 and hit radius 1.
        if (pref._iEnemyNo >= kFirstBoss) {
            spec.fScale = 2;
            spec.fHitRadius = 1;
        }
        SlimeSpec slime = MakeSlimeSpec(SlimeKindOf(pref._iEnemyNo), pref._iEnemyNo);
        // Pattern data that cannot run is refused here, by name, never run.
        if (std::string why = ValidateSlimeSpec(slime, 1); !why.empty()) {
            platform::LogError("enemy template {} refused: {}", pref._strTemplate, why);
            continue;
        }
        // Both specs are captured by value because they are locals of this loop pass, while the
        // builder runs later, whenever an object is made.
        world.RegisterTemplate(pref._strTemplate, [spec, slime](platform::World& w, platform::Transform* parent) {
            return BuildSlime(w, parent, spec, slime);
        });
    }
    for (const EnemyBulletSpec& bullet : EnemyBulletSpecs()) {
        const std::string name = EnemyBulletTemplateName(bullet.iBulletNo);
        if (std::string why = ValidateEnemyBullet(bullet); !why.empty()) {
            platform::LogError("projectile template {} refused: {}", name, why);
            continue;
        }
        world.RegisterTemplate(name, [bullet](platform::World& w, platform::Transform* parent) {
            return BuildEnemyBullet(w, parent, bullet);
        });
    }
    RegisterSpecialProjectiles(world);
    world.RegisterTemplate(kWarningMonster, [](platform::World& w, platform::Transform* parent) {
        return BuildWarningMonster(w, parent);
    });
    world.RegisterTemplate(kSpawnEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kSpawnEffect, 1.0f);
    });
    world.RegisterTemplate(kShieldEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kShieldEffect, 0);
    });
    world.RegisterTemplate(kAtkUpEffect, [](platform::World& w, platform::Transform* parent) {
        return BuildEffect(w, parent, kAtkUpEffect, 0);
    });
    RegisterAuraCasterKinds(world);
}

// Every call creates another manager object, whereas the two settings below are written only where
// they are still empty.
void AddEnemyManager(platform::World& world) {
    platform::GameObject* go = world.CreateObject("EnemyManager");
    go->AddComponent<qm::EnemyManager>();
    // While the scene is being built the managers have not stored themselves yet: find them.
    auto* effects = qm::EffectManager::_this ? qm::EffectManager::_this.get() : world.FindObjectOfType<qm::EffectManager>(true);
    // A marker name the scene has already set is kept.
    if (effects && effects->_scrWarningMonster.empty()) effects->_scrWarningMonster = kWarningMonster;
    qm::EnemyDataManager* data = qm::EnemyDataManager::_this ? qm::EnemyDataManager::_this.get()
                                                              : world.FindObjectOfType<qm::EnemyDataManager>(true);
    if (data && data->_listEnemyPref.empty())
        data->_listEnemyPref = EnemyPrefs();
}

// Entries are appended without looking for existing ones, so call this once per registry; a second
// call would list each shot twice.
void AddEnemyBullets(platform::World& world) {
    qm::BulletDataManager* registry = qm::BulletDataManager::_this ? qm::BulletDataManager::_this.get()
                                                                    : world.FindObjectOfType<qm::BulletDataManager>(true);
    // Without a registry the special and aura caster projectiles are not listed either.
    if (!registry) return;
    // The template check leaves out shots that Register refused, so the registry is not given a
    // number that cannot be built.
    for (const EnemyBulletSpec& bullet : EnemyBulletSpecs())
        if (world.HasTemplate(EnemyBulletTemplateName(bullet.iBulletNo)))
            registry->_listEnemyBullet.push_back({bullet.iBulletNo, EnemyBulletTemplateName(bullet.iBulletNo)});
    AddSpecialProjectiles(world, *registry);
    AddAuraCasterBullets(world);
}

}  // namespace content::enemies
