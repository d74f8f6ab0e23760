/*
 * Finds projectile templates by linear search and turns them into instances that are kept in lists
 * for the rest of the battle. The enemy creators first look for an inactive instance and
 * instantiate only when they find none, while the player creators go straight to a new copy. Both
 * make helpers switch the new instance off before recording it, so the caller has to activate what
 * it receives. The enemy instance list and the list of their template names grow together and are
 * read by the same index.
 */
#include "battle/BulletManager.hpp"

#include "battle/BulletDataManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

// The object's own flag decides, so a projectile switched off only through an inactive parent does
// not count as free. An empty reference is not free either, which lets the searches pass over it.
bool IsFree(const platform::Component* c) {
    return c && !c->gameObject()->activeSelf();
}

}  // namespace

const EnemyBulletTemplate* BulletDataManager::GetEnemyBulletObj(int32_t iNo) const {
    for (const auto& t : _listEnemyBullet)
        if (t._iBulletNo == iNo) return &t;
    return nullptr;
}

const EnemyBulletTemplate* BulletDataManager::GetEnemyBulletObj(std::string_view templateName) const {
    for (const auto& t : _listEnemyBullet)
        if (t._strTemplate == templateName) return &t;
    return nullptr;
}

const PlayerBulletTemplate* BulletDataManager::GetPlyaerBullet2(Equip_WeaponBullet eBullet) const {
    for (const auto& t : _listPlayerBullet2)
        if (t._eBullet == eBullet) return &t;
    return nullptr;
}

Bullet_Player_Parent* BulletManager::MakePlayer(const std::string& templ) {
    platform::GameObject* go = world().Instantiate(templ);
    if (!go) return nullptr;
    auto* bullet = go->GetComponent<Bullet_Player_Parent>();
    if (!bullet) {
        // The object already exists in the world at this point and would stay there unrecorded if
        // it were not destroyed.
        world().Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    _listProjectile_Player.emplace_back(bullet);
    return bullet;
}

Bullet_Enemy_Parent* BulletManager::MakeEnemy(const std::string& templ, platform::Transform* parent) {
    platform::GameObject* go = world().Instantiate(templ, parent);
    if (!go) return nullptr;
    auto* bullet = go->GetComponent<Bullet_Enemy_Parent>();
    if (!bullet) {
        world().Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    _listProjectile_Enemy.emplace_back(bullet);
    // Pushed together with the instance, so index i names the same projectile in both lists.
    // Removing or reordering entries in only one of them would make the search by name hand out
    // the wrong kind.
    _listEnemyOrigin.push_back(templ);
    bullet->_strTemplate = templ;
    return bullet;
}

std::optional<std::vector<Bullet_Player_Parent*>> BulletManager::CreateProjectiles(int32_t iCount,
                                                                                   Equip_WeaponBullet eBullet) {
    const BulletDataManager* data = BulletDataManager::_this.get();
    const PlayerBulletTemplate* templ = data ? data->GetPlyaerBullet2(eBullet) : nullptr;
    // No registry or no template gives nullopt, while a count of zero or failed copies give a list
    // that is empty or shorter than asked.
    if (!templ) return std::nullopt;
    std::vector<Bullet_Player_Parent*> list;
    for (int32_t i = 0; i < iCount; ++i)
        if (Bullet_Player_Parent* b = MakePlayer(templ->_strTemplate)) list.push_back(b);
    return list;
}

Bullet_Player_Parent* BulletManager::CreateProjectile(Equip_WeaponBullet eBullet) {
    const BulletDataManager* data = BulletDataManager::_this.get();
    const PlayerBulletTemplate* templ = data ? data->GetPlyaerBullet2(eBullet) : nullptr;
    return templ ? MakePlayer(templ->_strTemplate) : nullptr;
}

Bullet_Enemy_Parent* BulletManager::CreateProjectile_Enemy(int32_t iNo) {
    // The number is read from the instance, not from the registry. Handing an instance out does
    // not mark it as taken: until the caller activates it, another call with the same number
    // returns the same one.
    for (const auto& b : _listProjectile_Enemy)
        if (b && b->_iBulletNo == iNo && IsFree(b.get())) return b.get();
    const BulletDataManager* data = BulletDataManager::_this.get();
    const EnemyBulletTemplate* templ = data ? data->GetEnemyBulletObj(iNo) : nullptr;
    return templ ? MakeEnemy(templ->_strTemplate, nullptr) : nullptr;
}

Bullet_Enemy_Parent* BulletManager::CreateProjectile_Enemy(std::string_view templateName, platform::Transform* parent) {
    const BulletDataManager* data = BulletDataManager::_this.get();
    const EnemyBulletTemplate* templ = data ? data->GetEnemyBulletObj(templateName) : nullptr;
    if (!templ) return nullptr;
    // The parent is applied only to a new copy; a reused instance stays where it is in the
    // hierarchy.
    for (size_t i = 0; i < _listProjectile_Enemy.size(); ++i)
        if (_listEnemyOrigin[i] == templ->_strTemplate && IsFree(_listProjectile_Enemy[i].get()))
            return _listProjectile_Enemy[i].get();
    return MakeEnemy(templ->_strTemplate, parent);
}

void BulletManager::DisableAllBullet() {
    // An enemy projectile in flight is released through its own path, which also drops its
    // pending warning and end calls.
    for (const auto& b : _listProjectile_Enemy)
        if (Bullet_Enemy_Parent* e = b.get(); e && e->gameObject()->activeSelf()) e->CoerDisableObj();
    for (const auto& b : _listProjectile_Player)
        if (b) b->gameObject()->SetActive(false);
}

}  // namespace qm
