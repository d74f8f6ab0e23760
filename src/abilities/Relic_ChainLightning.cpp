/*
 * Builds a whole chain of enemies in one call, damages them at once, and after that only draws the
 * bolt. FireRelic picks the targets, sizes the lines and places the hit effects; IEDisplay redraws
 * from `_transPlayer` through `_listTargetEnemy` each frame and finally switches the object off.
 * The enemy and effect lists share their index, so entry k of both belongs to the same link.
 * Raising `life_` at a strike ends the display of the one before.
 */
#include "abilities/Relic_ChainLightning.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/LineRenderer.hpp"

namespace qm {

namespace {
platform::Vector3 TargetPoint(const Enemy& e) {
    platform::Transform* t = e.GetTargetingTrans();
    return t ? t->position() : e.transform()->position();
}
}  // namespace

void Relic_ChainLightning::SetPointCount(int count) {
    for (auto& line : _lineRenderer)
        if (line) line->SetPositionCount(count);
}

void Relic_ChainLightning::FireRelic(Player* player) {
    const int count = static_cast<int>(relic::R(*this, 1));
    const float firstReach = relic::V(*this, 4);
    const float jumpReach = relic::V(*this, 1);
    if (!_transPlayer) _transPlayer = relic::AimObject(player);
    _listTargetEnemy.clear();
    // Effects are kept for reuse, and a shorter chain would otherwise leave those of a longer one
    // showing.
    for (auto& fx : _listHitEffect)
        if (fx) fx->SetActive(false);
    EnemyManager* enemies = EnemyManager::_this.get();
    std::vector<Enemy*> chain;
    Enemy* current = enemies && _transPlayer ? enemies->GetEnemy_RandomTarget(_transPlayer->transform()->position(), &chain, firstReach)
                                             : nullptr;
    if (!current) {
        gameObject()->SetActive(false);
        return;
    }
    for (int i = 0;; ++i) {
        chain.push_back(current);
        // The first target is struck whatever the count says. With a count of 3, links are added
        // at i = 0, 1 and 2 and the loop ends there; a count of 0 or 1 still gives one link.
        if (i >= count - 1) break;
        current = enemies->GetEnemy_NearestToTarget(TargetPoint(*current), &chain, jumpReach);
        // Without a reach the query leaves no one out: never strike a link twice.
        if (!current || std::find(chain.begin(), chain.end(), current) != chain.end()) break;
    }
    for (Enemy* e : chain) _listTargetEnemy.emplace_back(e);
    // One point more than links: three targets need four points, the first being the player.
    SetPointCount(static_cast<int>(chain.size()) + 1);
    relic::Trace(*this, fmt::format("relic: chain lightning links {} for {}", chain.size(), GetAt()));
    CollisionManager* rules = CollisionManager::_this.get();
    for (size_t j = 0; j < chain.size(); ++j) {
        if (_listHitEffect.size() < j + 1) {
            platform::GameObject* fx = world().HasTemplate(_goHitEffect)
                                           ? world().Instantiate(_goHitEffect, transform())
                                           : world().CreateObject("HitEffect", transform());
            _listHitEffect.emplace_back(fx);
        }
        if (platform::GameObject* fx = _listHitEffect[j].get()) {
            // Placed before the damage, so a target lost to this very hit leaves its effect at the
            // spot IEDisplay falls back on.
            fx->transform()->SetPosition(TargetPoint(*chain[j]));
            fx->SetActive(true);
        }
        if (rules) rules->DamageToEnemy(this, chain[j], false);
    }
    relic::Run(IEDisplay(++life_), gameObject());
    relic::Sound("fx_relic_chainlightning");
}

platform::Routine Relic_ChainLightning::IEDisplay(int life) {
    platform::Ref<Relic_ChainLightning> self(this);
    float remaining = 1.0f;
    while (self && life_ == life) {
        // Tested before the time is taken off: with steps of 0.25 s the bolt is drawn four times
        // and ends on the fifth.
        if (remaining <= 0) {
            SetPointCount(0);
            gameObject()->SetActive(false);
            co_return;
        }
        remaining -= relic::Dt(*this);
        // Targets that died keep their links at their last place.
        std::vector<platform::Vector3> points;
        points.push_back(_transPlayer ? _transPlayer->transform()->position() : transform()->position());
        for (size_t k = 0; k < _listTargetEnemy.size(); ++k) {
            const Enemy* e = _listTargetEnemy[k].get();
            platform::GameObject* fx = k < _listHitEffect.size() ? _listHitEffect[k].get() : nullptr;
            // A lost target without an effect repeats the point before it, so its segment has no
            // length and the later indices still match.
            const platform::Vector3 at = e ? TargetPoint(*e) : fx ? fx->transform()->position() : points.back();
            points.push_back(at);
            if (fx) fx->transform()->SetPosition(at);
        }
        for (auto& line : _lineRenderer)
            if (line)
                for (size_t k = 0; k < points.size() && static_cast<int>(k) < line->positionCount(); ++k)
                    line->SetPosition(static_cast<int>(k), points[k]);
        co_yield nullptr;
    }
}

}  // namespace qm
