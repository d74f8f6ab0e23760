/*
 * Keeps the numbered enemy shots as data and turns a description into an object tree each time one
 * is wanted. The validator and the builder are separate steps: the builder checks nothing, so a
 * caller must validate a spec before building from it. The root carries the projectile component,
 * while a child under it carries the mover, the collider and the contact relay; a warning hangs
 * beside that child. Contacts travel from the relay back to the root's component, which also holds
 * the pointers to the other parts.
 */
#include "content/enemies/ProjectileTemplates.hpp"

#include "content/enemies/ElementGiantKinds.hpp"
#include "content/enemies/EndActionTemplates.hpp"

#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningLineRenderer.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/LineRenderer.hpp"

namespace content::enemies {

using qm::EnemyProjectileMove;

std::string EnemyBulletTemplateName(int no) { return "EnemyBullet_" + std::to_string(no); }

// Filled on the first call and kept for the rest of the program, so the reference stays valid and
// registering and listing walk the same entries.
const std::vector<EnemyBulletSpec>& EnemyBulletSpecs() {
    static const std::vector<EnemyBulletSpec> specs = [] {
        // Radius and disable time are not parameters: they stay at 0.3 and 0.2 unless an entry is
        // changed before it is pushed, as the orbiting one is.
        const auto make = [](int no, BulletMoveKind move, BulletWarningKind warning, float time, float speed, float range) {
            EnemyBulletSpec s;
            s.iBulletNo = no;
            s.eMove = move;
            s.eWarning = warning;
            s.fWarningTime = time;
            s.data._fBulletSpeed = speed;
            s.data._fDisableDis = range;
            return s;
        };
        std::vector<EnemyBulletSpec> v;
        v.push_back(make(1, BulletMoveKind::STRAIGHT, BulletWarningKind::LINE, 0.5f, 8, 20));
        // Range 0 is accepted here because ARC is not one of the kinds the validator asks a range
        // of; the same 0 on GUIDE, CURVE or RETURN would be refused.
        v.push_back(make(2, BulletMoveKind::ARC, BulletWarningKind::GROUND, 1.2f, 2, 0));
        v.push_back(make(3, BulletMoveKind::GUIDE, BulletWarningKind::NONE, 0, 6, 18));
        v.push_back(make(4, BulletMoveKind::CURVE, BulletWarningKind::NONE, 0, 2, 16));
        v.push_back(make(5, BulletMoveKind::RETURN, BulletWarningKind::NONE, 0, 7, 8));
        EnemyBulletSpec orbit = make(6, BulletMoveKind::ORBIT, BulletWarningKind::NONE, 0, 120, 2.5f);
        orbit.fObjDisableTime = -1;  // lives until its owner dies
        v.push_back(orbit);
        // A slowing shot: the player's move speed drops by 30 % for 2 s.
        EnemyBulletSpec slow = make(7, BulletMoveKind::STRAIGHT, BulletWarningKind::LINE, 0.5f, 7, 20);
        // The debuff is held by shared pointer, so a plain copy of this list points at the same
        // object; treat it as read-only once the table is built.
        slow.data._listDebuffs.push_back(std::make_shared<qm::Debuffs>(
            qm::Debuffs{qm::EnemyProjectileAttribute::SLOW_MOVE, 0.3f, 2.0f}));
        v.push_back(slow);
        // The queen's summoning shot: lobbed onto a marked spot, where a mini comes out (its end
        // action summons it with the queen as its summoner).
        v.push_back(make(kSummonMiniNo, BulletMoveKind::ARC, BulletWarningKind::GROUND, 1.2f, 2, 0));
        return v;
    }();
    return specs;
}

// The first failing check supplies the text, so a spec with several faults reports just one of
// them.
std::string ValidateEnemyBullet(const EnemyBulletSpec& s) {
    if (s.data._fBulletSpeed <= 0) return "speed must be above 0";
    if ((s.eMove == BulletMoveKind::CURVE || s.eMove == BulletMoveKind::RETURN || s.eMove == BulletMoveKind::GUIDE) &&
        s.data._fDisableDis <= 0)
        return "range must be above 0";
    // The time counts only when there is a warning: shots 3 to 6 have time 0 with NONE and pass,
    // while LINE with time 0 would not.
    if (s.eWarning != BulletWarningKind::NONE && s.fWarningTime <= 0) return "warning time must be above 0";
    return {};
}

// Creates the tree from the root down and wires each part into the root's component as it appears.
// The spec is only read, so one spec can serve many objects.
platform::GameObject* BuildEnemyBullet(platform::World& w, platform::Transform* parent, const EnemyBulletSpec& s) {
    // The scope lasts until the function returns, so the whole tree is created and wired inside
    // it.
    platform::World::BuildScope scope(w);
    platform::GameObject* root = w.CreateObject(EnemyBulletTemplateName(s.iBulletNo), parent);
    auto* bullet = root->AddComponent<qm::Bullet_Enemy_Parent>();
    bullet->_iBulletNo = s.iBulletNo;
    bullet->_bulletData = s.data;
    bullet->_fObjDisableTime = s.fObjDisableTime;

    // The moving object: strategy, contact collider and relay, body and end effect. The root
    // keeps the launch placement, so the ground marker under the target stays put.
    platform::GameObject* body = w.CreateObject("Move", root->transform());
    qm::Bullet_Move* move = nullptr;
    // Each enumerator sets the mover; a new movement kind needs its own case, or the pointer stays
    // null and the projectile gets no mover.
    switch (s.eMove) {
        case BulletMoveKind::STRAIGHT: move = body->AddComponent<qm::Bullet_Move_Straight>(); break;
        case BulletMoveKind::GUIDE: {
            auto* m = body->AddComponent<qm::Bullet_Move_Guide>();
            m->_fRotationTime = 0.5f;
            m->_fGuideTime = 2;
            m->_fGuideDelayTime = 0.3f;
            move = m;
            break;
        }
        case BulletMoveKind::ARC: {
            auto* m = body->AddComponent<qm::Bullet_Move_HighAngle>();
            m->_eMoveType = EnemyProjectileMove::HIGH_ANGLE;
            move = m;
            break;
        }
        case BulletMoveKind::CURVE: {
            auto* m = body->AddComponent<qm::Bullet_Move_Curve>();
            m->_eMoveType = EnemyProjectileMove::S_CURVE;
            m->_bSCurve = true;
            m->_vec2TurnRange = {1.5f, 3};
            move = m;
            break;
        }
        case BulletMoveKind::RETURN: move = body->AddComponent<qm::Bullet_Move_Return>(); break;
        case BulletMoveKind::ORBIT: {
            auto* m = body->AddComponent<qm::Bullet_Move_Rotation>();
            m->_eMoveType = EnemyProjectileMove::ROTATION;
            move = m;
            break;
        }
    }
    bullet->_scrBulletMove = move;

    platform::GameObject* shape = w.CreateObject("Shape", body->transform());
    bullet->_goShape = shape;
    platform::GameObject* effect = w.CreateObject("Effect", body->transform());
    // Only the end effect starts switched off; the shape beside it is left as created.
    effect->SetActive(false);
    bullet->_goEffect = effect;

    // The collider sits on the moving child, so contact follows the shot and not the root left at
    // the launch point.
    auto* col = body->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(s.fRadius);
    // A negative result means the project has no layer of that name; the body then keeps its
    // default layer.
    if (const int layer = platform::LayerMask::NameToLayer("EnemyBullet"); layer >= 0) body->SetLayer(layer);
    // Only the returning mover needs the collider itself; for the other kinds the cast gives null
    // and nothing is set.
    if (auto* ret = dynamic_cast<qm::Bullet_Move_Return*>(move)) ret->_col = col;
    auto* relay = body->AddComponent<qm::Bullet_Action_Collision_Disable>();
    // The callbacks hold this reference in place of a raw pointer and test it on each contact, so
    // a contact with no projectile behind it does nothing.
    platform::Ref<qm::Bullet_Enemy_Parent> self(bullet);
    relay->_eventColPlayer = [self] {
        if (auto* b = self.get()) b->DisableAction();
    };
    // Walls end the shot through a separate method, so the two kinds of contact can be handled
    // differently.
    relay->_evnetColWall = [self] {
        if (auto* b = self.get()) b->DisableActionWall();
    };

    if (s.eWarning != BulletWarningKind::NONE) {
        platform::GameObject* warnGo = w.CreateObject("Warning", root->transform());
        auto* warning = warnGo->AddComponent<qm::Bullet_Warning>();
        warning->_fDurationTime = s.fWarningTime;
        if (s.eWarning == BulletWarningKind::GROUND) {
            warning->_iType = 0;
            warning->_bRangeGage = true;
            warning->_vec3Range = {2, 1, 2};
            platform::GameObject* marker = w.CreateObject("WarningRange", warnGo->transform());
            auto* range = marker->AddComponent<qm::WarningRange>();
            platform::GameObject* fill = w.CreateObject("Fill", marker->transform());
            range->_transWarning = fill->transform();
            marker->SetActive(false);
            warning->_range = range;
        } else {
            // NONE was ruled out above and GROUND took the other branch, so this is LINE; a new
            // warning kind would also land here.
            warning->_iType = 1;
            platform::GameObject* lineGo = w.CreateObject("WarningLine", warnGo->transform());
            auto* line = lineGo->AddComponent<qm::WarningLineRenderer>();
            line->_lineRenderer = lineGo->AddComponent<platform::LineRenderer>();
            line->_listLayer = {"Wall"};
            line->_fAddStartPos = 0.5f;
            lineGo->SetActive(false);
            warning->_line = line;
        }
        bullet->_scrWarning = warning;
    }
    // Chosen by number, not by movement: shot 2 and the summoning shot have equal spec values, and
    // the number alone tells them apart here.
    AddEndActions(w, root, s.iBulletNo);
    return root;
}

// Same marker and fill pair as the ground warning, but standing alone: no warning component drives
// it, and the marker is not switched off here.
platform::GameObject* BuildWarningMonster(platform::World& w, platform::Transform* parent) {
    platform::World::BuildScope scope(w);
    platform::GameObject* root = w.CreateObject(kWarningMonster, parent);
    auto* range = root->AddComponent<qm::WarningRange>();
    platform::GameObject* fill = w.CreateObject("Fill", root->transform());
    range->_transWarning = fill->transform();
    return root;
}

}  // namespace content::enemies
