#include "app/AutoPlayer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/DropItem.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Gate.hpp"
#include "battle/ItemManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupTutorial.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/PoolManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputQueue.hpp"

namespace app {

namespace {

using platform::Vector3;

constexpr double kReadTime = 1.0;       // unscaled seconds a popup is read before its tap
constexpr double kPathEvery = 0.25;     // seconds between path queries
constexpr double kWarningsEvery = 0.25;  // seconds between searches for warning areas
constexpr double kStuckAfter = 0.6;     // seconds without progress that call for a sidestep
constexpr double kSidestep = 0.5;
constexpr double kDownGap = 0.6;        // touch-downs closer than the double-tap window aim the skill
constexpr float kStick = 120;           // pixels the finger drags from where it went down
constexpr float kWarningMargin = 0.8f;  // metres kept beyond a warned area's edge
constexpr float kArrived = 0.4f;
// Where the thumb may rest on the screen (pixels from the bottom left), in order of preference.
constexpr platform::Vector2 kStickSpots[] = {{540, 560}, {540, 800}, {540, 1100}, {300, 700}, {780, 700}};
constexpr double kNoHitFor = 2.0;     // seconds of shots without a hit before moving
constexpr double kRelocate = 1.0;     // seconds of that move
constexpr float kSpotDistance = 5.0f;  // metres from a target where a clear line to it is looked for
constexpr int kSpotCount = 12;         // spots tried round it
constexpr float kRangeUse = 0.85f;    // of the weapon's range, where the player stops to fire
constexpr float kInView = 0.1f;       // of the screen's size, the margin of an enemy well in view
constexpr float kTooClose = 1.3f;     // metres: closer than this an enemy is stepped back from
constexpr float kSlimeHitRadius = 0.75f;  // a slime's hit sphere, the size kTooClose is set for
constexpr float kDodgeReach = 4.0f;   // metres ahead of a projectile where a person steps aside
constexpr float kDodgeWidth = 1.0f;   // its line counts this far to each side

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Flat(a - b)); }

std::string PathOf(const platform::GameObject* go) {
    std::string path;
    for (const platform::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

// The first button a reader meets in the object's tree that a tap would press.
platform::Button* FirstButton(platform::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    if (auto* b = go->GetComponent<platform::Button>(); b && b->IsInteractable()) return b;
    platform::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (platform::Button* b = FirstButton(t->GetChild(i)->gameObject())) return b;
    return nullptr;
}

// The popup on top of an active canvas: its last active child.
platform::GameObject* TopPopup(platform::GameObject* canvas) {
    if (!canvas || !canvas->activeInHierarchy()) return nullptr;
    platform::Transform* t = canvas->transform();
    for (int i = t->childCount() - 1; i >= 0; --i)
        if (platform::GameObject* child = t->GetChild(i)->gameObject(); child->activeSelf()) return child;
    return nullptr;
}

// Where a popup's own first answer is not the one that goes on (a results popup's ad button
// comes before its exit), the answer that does.
platform::GameObject* PreferredAnswer(platform::GameObject* popup) {
    static constexpr const char* kPreferred[] = {"RelicUnlock/BtnHome", "Result/BtnExit", "BtnExit", "Offer0",
                                                 "Card1",              "BtnContinue",    "BtnClose"};
    for (const char* path : kPreferred) {
        platform::Transform* t = popup->transform()->Find(path);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

// Nothing that stops a shot lies between the player and the point.
bool ClearShot(const Vector3& from, const Vector3& to) {
    static const int mask = platform::LayerMask::GetMask({"EnemyTarget", "Wall", "TransparentWall"});
    Vector3 origin = from;
    origin.y = qm::GameDataDefine::_gPublicProjectileY;
    Vector3 d = Flat(to - from);
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, d / len, hit, len + 1, mask)) return true;
    return hit.tag() == "Enemy";
}

// A giant whose body reaches nearer than arm's length (kTooClose counts from a slime's centre):
// the nearest by the gap left between the player and its hit sphere.
const qm::Enemy* BigEnemyTooClose(const qm::EnemyManager& enemies, const Vector3& at) {
    const qm::Enemy* best = nullptr;
    float bestGap = 0;
    for (const auto& ref : enemies.GetEnemyList_InUse()) {
        const qm::Enemy* e = ref.get();
        const qm::Enemy_TargetColision* hit = e ? e->_scrEnemyTargetColision.get() : nullptr;
        if (!hit || !e->IsTargeting()) continue;
        const float extra = hit->GetTargetColliderRadius() - kSlimeHitRadius;
        if (extra <= 0) continue;
        const float gap = glm::length(e->transform()->position() - at) - extra;
        if (gap <= kTooClose && (!best || gap < bestGap)) {
            best = e;
            bestGap = gap;
        }
    }
    return best;
}

// Where to fire at `aim` from: of the walkable points around it, at some metres, the nearest to
// the player with a clear line to it and no enemy at arm's length; `aim` itself when none is.
Vector3 ShotSpot(const qm::EnemyManager& enemies, const Vector3& at, const Vector3& aim, float range) {
    const float radius = std::min(kSpotDistance, range * 0.8f);
    Vector3 best = aim;
    float bestD = 1e9f;
    for (int k = 0; k < kSpotCount; ++k) {
        const float a = glm::radians(360.0f * static_cast<float>(k) / kSpotCount);
        platform::NavMeshHit floor;
        if (!platform::NavMesh::SamplePosition(aim + Vector3(std::sin(a), 0, std::cos(a)) * radius, floor, 0.5f)) continue;
        const Vector3 p = floor.position;
        if (FlatDistance(p, aim) < radius * 0.7f || !ClearShot(p, aim) || enemies.GetEnemy_NearestToTarget(p, kTooClose))
            continue;
        if (const float d = FlatDistance(p, at); d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

const char* RoomKind(int type) {
    switch (type) {
        case 1: return "instant";
        case 2: return "waves";
        case 3: return "boss";
        default: return "room";
    }
}

// Shots on it land nothing: invincible or turned to stone.
bool Unhittable(const qm::Enemy& e) {
    return e.IsSpecialState(qm::EnemySpecialState::INVINCIBLE) || e.IsSpecialState(qm::EnemySpecialState::STONE);
}

// The enemy whose targeting point the weapon aims at.
const qm::Enemy* AimedAt(const qm::EnemyManager& enemies, const platform::GameObject* target) {
    if (!target) return nullptr;
    // GetEnemyList_Enable's enemies, in its order, without the list.
    for (const auto& ref : enemies.GetEnemyList_InUse())
        if (const qm::Enemy* e = ref.get(); e && e->IsTargeting())
            if (const platform::Transform* t = e->GetTargetingTrans(); t && t->gameObject() == target) return e;
    return nullptr;
}

// The nearest enemy the shots can hurt, if any.
const qm::Enemy* NearestHittable(const qm::EnemyManager& enemies, const Vector3& at) {
    const qm::Enemy* best = nullptr;
    float bestD = 0;
    for (const auto& ref : enemies.GetEnemyList_InUse()) {
        const qm::Enemy* e = ref.get();
        if (!e || !e->IsTargeting() || Unhittable(*e)) continue;
        const float d = FlatDistance(at, e->transform()->position());
        if (!best || d < bestD) best = e, bestD = d;
    }
    return best;
}

// Well inside the screen: an enemy at its edge leaves it as the camera settles.
bool WellInView(platform::World& world, const Vector3& at) {
    const qm::CameraMovement* rig = qm::CameraMovement::_this.get();
    const platform::Camera* camera = rig ? rig->GetMainCamera() : nullptr;
    if (!camera) return true;
    const Vector3 p = camera->WorldToScreenPoint(at);
    const auto& screen = world.Get<platform::Screen>();
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    return p.z > 0 && p.x > w * kInView && p.x < w * (1 - kInView) && p.y > h * kInView && p.y < h * (1 - kInView);
}

// The skill prompt of the tutorial battle ends only at a skill kill, and the beam strikes only
// what is on screen: with a full gauge there, the nearest enemy (the one the skill aims at) while
// it is not well in view, to walk toward before casting.
const qm::Enemy* SkillPromptWaitsFor(platform::World& world, const qm::Player& player) {
    const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    const qm::SkillManager* skill = qm::SkillManager::_this.get();
    const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
    if (!tutorial || tutorial->_eTutorialType != qm::TUTORIAL_TYPE::InGame_Skill_Fire || !skill ||
        skill->_eSkillState != qm::SkillState::POSSIBLE || !enemies)
        return nullptr;
    const qm::Enemy* nearest = enemies->GetEnemy_NearestToTarget(player.GetMyTransform(), 0);
    return nearest && !WellInView(world, nearest->transform()->position()) ? nearest : nullptr;
}

// RelicManager::GetRunRelicCount, without its copy of the relic list while no card-shuffle
// relic is held (the count is read every frame of a room).
int RunRelicCount(const qm::RelicManager& relics) {
    if (relics._eCardShuffleRelic != qm::RelicTemper::NO_RELIC) return relics.GetRunRelicCount();
    return static_cast<int>(relics._listAcquireRelicData.size()) + relics.GetPendingResumeRelicCount();
}

}  // namespace

void AutoPlayer::Trace(platform::World& world, const std::string& line) { world.trace().Add(world.time().frameCount, "autoplay: " + line); }

void AutoPlayer::BeforeFrame(platform::World& world) {
    if (Popups(world) || Lobby(world)) {
        Lift(world);
        return;
    }
    qm::StageManager* stage = qm::StageManager::_this.get();
    if (!stage) {
        Lift(world);
        return;
    }
    TrackRoom(world, *stage);
    if (RelicOffer(world)) {
        Lift(world);
        return;
    }
    Battle(world, *stage);
}

void AutoPlayer::AfterFrame(platform::World& world) {
    // The run's results: the last room ends there.
    if (const qm::PopupManager* popups = qm::PopupManager::_this.get();
        popups && popups->_iFinishCount > finishes_ && room_.number >= 0) {
        finishes_ = popups->_iFinishCount;
        EndRoom(world);
        room_.number = -2;  // no room is tracked until the next battle
    }
    // The battle left without results (the tutorial's portal): its last room ends there.
    if (!qm::StageManager::_this && room_.number >= 0) {
        EndRoom(world);
        room_ = Room{};
    }
    if (room_.number >= 0) SeeRoomCounts();
    // The kinds of enemy about in this room (room spawns, summons, split-offs).
    if (const qm::EnemyManager* enemies = qm::EnemyManager::_this.get(); enemies && room_.number >= 0)
        for (const auto& ref : enemies->GetEnemyList_InUse())
            if (const qm::Enemy* e = ref.get();
                e && std::find(room_.kinds.begin(), room_.kinds.end(), e->_iEnemyNo) == room_.kinds.end())
                room_.kinds.push_back(e->_iEnemyNo);
    qm::PlayerManager* players = qm::PlayerManager::_this.get();
    qm::Player* player = players ? players->GetPlayer() : nullptr;
    if (!player || !player->_clPlayerStat) {
        lastHp_ = -1;
        return;
    }
    const int hp = player->_clPlayerStat->_iHp;
    if (lastHp_ >= 0 && hp < lastHp_) room_.damage += lastHp_ - hp;
    lastHp_ = hp;
    if (player->IsDead() && !deadTraced_) {
        deadTraced_ = true;
        Trace(world, fmt::format("the player fell in room {}", room_.number));
    } else if (!player->IsDead()) {
        deadTraced_ = false;
    }
    if (qm::ItemManager* items = qm::ItemManager::_this.get())
        for (const auto& drop : items->_listDropItem)
            if (const void* key = drop.get(); key && std::find(dropsKnown_.begin(), dropsKnown_.end(), key) == dropsKnown_.end()) {
                dropsKnown_.push_back(key);
                ++room_.dropsSeen;
            }
}

// [SECTION] popups and offers

bool AutoPlayer::Popups(platform::World& world) {
    qm::PopupManager* popups = qm::PopupManager::_this.get();
    platform::GameObject* popup = nullptr;
    // A tutorial text that catches the touches comes first: a tap on it reads on.
    if (const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
        tutorial && tutorial->_bPlay && tutorial->_popup_Tutorial && tutorial->_tutorialCanvaRaycaster &&
        tutorial->_tutorialCanvaRaycaster->enabled() && tutorial->_popup_Tutorial->gameObject()->activeInHierarchy())
        popup = tutorial->_popup_Tutorial->gameObject();
    if (popups && !popup) {
        popup = TopPopup(popups->_goPopupCanvas_Npc.get());
        if (!popup) popup = TopPopup(popups->_goPopupCanvas.get());
    }
    // The relic offer has its own card taps.
    if (popup && qm::PopupRelicAcquire::_this && popup == qm::PopupRelicAcquire::_this->gameObject()) popup = nullptr;
    if (!popup) {
        popupSince_ = -1;
        return false;
    }
    const double now = world.time().unscaledTime;
    if (popupSince_ < 0) popupSince_ = now;
    if (now - popupSince_ < kReadTime) return true;
    platform::GameObject* answer = PreferredAnswer(popup);
    if (!answer) {
        platform::Button* button = FirstButton(popup);
        answer = button ? button->gameObject() : nullptr;
    }
    popupSince_ = now;  // the next tap, if the popup stays, a reading later
    if (!answer) return true;
    const std::string path = PathOf(answer);
    Trace(world, "tap " + path);
    world.Get<platform::InputQueue>().Tap(path);
    return true;
}

bool AutoPlayer::RelicOffer(platform::World& world) {
    qm::PopupRelicAcquire* offer = qm::PopupRelicAcquire::_this.get();
    if (!offer || !offer->gameObject()->activeInHierarchy()) {
        offerSince_ = -1;
        return false;
    }
    const double now = world.time().unscaledTime;
    if (offerSince_ < 0) {
        offerSince_ = now;
        ++room_.offers;
    }
    if (now - offerSince_ < kReadTime || !offer->IsPossibleTouch() || offer->_listRelic.empty()) return true;
    qm::RelicIconButton* card = offer->_listRelic[0].get();
    if (!card) return true;
    offerSince_ = now;
    const std::string path = PathOf(card->gameObject());
    Trace(world, "the first card taps " + path);
    world.Get<platform::InputQueue>().Tap(path);
    return true;
}

// [SECTION] the room

void AutoPlayer::TrackRoom(platform::World& world, qm::StageManager& stage) {
    const int number = stage._iCurrentStageNo;
    if (number == room_.number || room_.number == -2) return;
    if (room_.number >= 0) EndRoom(world);
    room_ = Room{};
    room_.number = number;
    room_.kind = stage.GetStageType();
    room_.startTime = world.time().time;
    if (const qm::RelicManager* relics = qm::RelicManager::_this.get())
        room_.relicsAtStart = relics->GetRunRelicCount();
    dropsKnown_.clear();
    path_.clear();
}

void AutoPlayer::SeeRoomCounts() {
    // The enemy counts start again with each room; the next room has not started yet.
    if (const qm::EnemyManager* enemies = qm::EnemyManager::_this.get()) {
        room_.spawned = enemies->_iEnemyCount_TotalCreate;
        // Bosses count apart from the room's other kills.
        room_.killed = enemies->_iEnemyCount_Kill + enemies->_iEnemyCount_Boss;
    }
    if (const qm::RelicManager* r = qm::RelicManager::_this.get()) {
        // Relics taken: the copies gained; one used up (a revive) or lost to a trade takes none back.
        const int held = RunRelicCount(*r);
        if (held > room_.relicsAtStart) room_.relics += held - room_.relicsAtStart;
        room_.relicsAtStart = held;
    }
}

void AutoPlayer::EndRoom(platform::World& world) {
    SeeRoomCounts();
    const int spawned = room_.spawned, killed = room_.killed, relics = room_.relics;
    int pending = 0;
    if (const qm::ItemManager* items = qm::ItemManager::_this.get()) pending = static_cast<int>(items->_listDropItem.size());
    ++rooms_;
    std::vector<int> kinds = room_.kinds;
    std::sort(kinds.begin(), kinds.end());
    Trace(world, fmt::format("room {} ({}): {} enemies spawned, {} killed, {} drops collected, {} relic offers, {} "
                             "relics taken, npc {}, {} damage taken, {:.1f} s, kinds {}",
                             room_.number, RoomKind(room_.kind), spawned, killed,
                             std::max(0, room_.dropsSeen - pending), room_.offers, relics,
                             room_.npc.empty() ? "none" : room_.npc, room_.damage,
                             world.time().time - room_.startTime,
                             kinds.empty() ? "none" : fmt::format("{}", fmt::join(kinds, ","))));
}

// [SECTION] moving and fighting

bool AutoPlayer::Danger(platform::World& world, const Vector3& at, Vector3& away) {
    const double now = world.time().unscaledTime;
    if (now - warningsAt_ >= kWarningsEvery) {
        warningsAt_ = now;
        FindWarnings();
    }
    bool found = false;
    float deepest = 0;
    for (const auto& ref : warnings_) {
        const qm::WarningRange* w = ref.get();
        if (!w || !w->gameObject()->activeInHierarchy()) continue;
        const platform::Transform* t = w->transform();
        const Vector3 scale = t->lossyScale();
        const float radius = 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z)) + kWarningMargin;
        const Vector3 d = Flat(at - t->position());
        const float dist = glm::length(d);
        if (dist >= radius || radius - dist <= deepest) continue;
        deepest = radius - dist;
        away = dist > 0.01f ? t->position() + d / dist * radius : t->position() + Vector3(radius, 0, 0);
        found = true;
    }
    if (found) return true;
    // A projectile flying at the player: a step across its line.
    const qm::BulletManager* bullets = qm::BulletManager::_this.get();
    if (!bullets) return false;
    float nearest = kDodgeReach;
    for (const auto& ref : bullets->_listProjectile_Enemy) {
        const qm::Bullet_Enemy_Parent* b = ref.get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        const qm::Bullet_Move* move = b->_scrBulletMove.get();
        const platform::Transform* t = move ? move->transform() : b->transform();
        const Vector3 dir = Flat(t->forward());
        const Vector3 rel = Flat(at - t->position());
        const float along = glm::dot(rel, dir);
        if (along <= 0 || along >= nearest) continue;
        const Vector3 side = rel - dir * along;  // from the line to the player
        const float off = glm::length(side);
        if (off > kDodgeWidth) continue;
        nearest = along;
        const Vector3 across = off > 0.01f ? side / off : Vector3(-dir.z, 0, dir.x);
        away = at + across * (kDodgeWidth + 0.5f);
        found = true;
    }
    return found;
}

// The warning areas up now: the ground markers of enemy projectiles and the pooled markers of
// enemies (the only objects that carry one), read from the managers' lists.
void AutoPlayer::FindWarnings() {
    warnings_.clear();
    const qm::BulletManager* bullets = qm::BulletManager::_this.get();
    if (bulletsOf_.get() != bullets || (bullets && bullets->_listProjectile_Enemy.size() < bulletsRead_)) {
        bulletsOf_ = qm::BulletManager::_this;
        bulletsRead_ = 0;
        projectileMarkers_.clear();
    }
    if (bullets) {
        // A projectile's markers are part of its template (a salvo's rockets carry their own):
        // read once, as the manager makes the projectile.
        const auto& list = bullets->_listProjectile_Enemy;
        for (; bulletsRead_ < list.size(); ++bulletsRead_)
            if (const qm::Bullet_Enemy_Parent* b = list[bulletsRead_].get())
                for (qm::WarningRange* w : b->gameObject()->GetComponentsInChildren<qm::WarningRange>(true))
                    projectileMarkers_.push_back(platform::Ref<qm::WarningRange>::EveryLife(w));
        for (const auto& ref : projectileMarkers_)
            if (const qm::WarningRange* w = ref.get(); w && w->gameObject()->activeInHierarchy()) warnings_.push_back(ref);
    }
    // The enemies' own markers come from a template pool of markers.
    if (const qm::PoolManager* pools = qm::PoolManager::_this.get())
        for (const auto& [name, pool] : pools->m_Pools) {
            if (!pool) continue;
            for (const auto& ref : pool->All()) {
                auto* w = dynamic_cast<qm::WarningRange*>(ref.get());
                if (!w && ref) break;  // a pool of something else
                if (w && w->gameObject()->activeInHierarchy()) warnings_.emplace_back(w);
            }
        }
}

bool AutoPlayer::Goal(platform::World& world, qm::StageManager& stage, Vector3& goal, bool& flee) {
    qm::PlayerManager* players = qm::PlayerManager::_this.get();
    qm::Player* player = players ? players->GetPlayer() : nullptr;
    const Vector3 at = player->GetMyTransform()->position();
    flee = Danger(world, at, goal);
    if (flee) return true;
    // The tutorial's flag, once its texts are read.
    if (const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get(); tutorial && !tutorial->_bPlay) {
        const platform::GameObject* flag = tutorial->_goFlag.get();
        if (flag && flag->activeInHierarchy()) {
            goal = flag->transform()->position();
            return true;
        }
    }
    const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
    if (stage._bStageStart && !stage._bStageClear && enemies && enemies->IsEnemyInTheMap()) {
        const qm::Player_Fire* fire = players->GetPlayerFire();
        const platform::GameObject* target = fire ? fire->_transNearestEnemy.get() : nullptr;
        // An enemy at arm's length: the shots would start past it. Step back from it.
        const qm::Enemy* close = enemies->GetEnemy_NearestToTarget(at, kTooClose);
        if (!close) close = BigEnemyTooClose(*enemies, at);
        // The weapon aims at the nearest enemy, hittable or not: an invincible one on the player's
        // heels is outpaced by nothing, so the player makes for the nearest one it can hurt.
        const qm::Enemy* aimed = AimedAt(*enemies, target);
        const qm::Enemy* prey = (aimed && Unhittable(*aimed)) || (close && Unhittable(*close))
                                    ? NearestHittable(*enemies, at)
                                    : nullptr;
        if (prey && (!close || Unhittable(*close))) {
            goal = prey->transform()->position();
            return true;
        }
        if (close) {
            const Vector3 d = Flat(at - close->transform()->position());
            const float len = glm::length(d);
            goal = at + (len > 0.01f ? d / len : Vector3(1, 0, 0)) * 2.0f;
            flee = true;
            return true;
        }
        if (const qm::Enemy* aim = SkillPromptWaitsFor(world, *player)) {
            goal = aim->transform()->position();
            return true;
        }
        // The weapon aims only while the player stands: stand where an enemy is in its range
        // with nothing in the way (the weapon aims through buildings, its shots stop at them),
        // else walk toward the nearest enemy, round what is in the way.
        const float range = fire ? fire->GetPlayerFireRange() * kRangeUse : 0.0f;
        // Shots that land nothing for a while (something low in the way, a burrowed enemy):
        // a walk toward the target for a moment, as a person would move to another spot.
        const double now = world.time().time;
        const int hits = qm::CollisionManager::_this ? qm::CollisionManager::_this->_iEnemyHits : 0;
        if (hits != lastHits_ || !target) {
            lastHits_ = hits;
            lastHitAt_ = now;
        }
        if (target && now - lastHitAt_ > kNoHitFor) {
            if (now - lastHitAt_ > kNoHitFor + kRelocate) lastHitAt_ = now;
            const Vector3 aim = target->transform()->position();
            // A spot with a clear line to the target, else toward the target itself.
            if (now - spotAt_ > kRelocate || FlatDistance(spotFor_, aim) > 1.0f) {
                spotAt_ = now;
                spotFor_ = aim;
                spot_ = ShotSpot(*enemies, at, aim, range);
            }
            goal = spot_;
            return true;
        }
        if (target && ClearShot(at, target->transform()->position())) return false;
        for (const auto& ref : enemies->GetEnemyList_InUse()) {
            const qm::Enemy* e = ref.get();
            if (!e || e->IsDead() || !e->gameObject()->activeInHierarchy()) continue;
            const Vector3 p = e->transform()->position();
            if (FlatDistance(at, p) <= range && ClearShot(at, p)) return false;
        }
        if (const qm::Enemy* nearest = enemies->GetEnemy_NearestToTarget(at, 1000.0f)) {
            goal = nearest->transform()->position();
            return true;
        }
    }
    float best = 1e9f;
    bool drop = false;
    if (const qm::ItemManager* items = qm::ItemManager::_this.get())
        for (const auto& ref : items->_listDropItem)
            if (const qm::DropItem* item = ref.get(); item && item->gameObject()->activeInHierarchy()) {
                const float d = FlatDistance(at, item->transform()->position());
                if (d < best) {
                    best = d;
                    goal = item->transform()->position();
                    drop = true;
                }
            }
    if (drop) return true;
    if (qm::Gate* gate = stage.GetGate(); gate && gate->IsGateOn()) {
        goal = gate->transform()->position();
        return true;
    }
    // The NPC waiting at the gate: walk into it.
    if (const qm::CharacterManager* npcs = qm::CharacterManager::_this.get(); npcs && npcs->_bNpcEnable) {
        static constexpr const char* kNames[] = {"store", "devil", "tomb raider", "doctor"};
        const qm::Gate* gate = stage.GetGate();
        const qm::CharacterNpc* nearest = nullptr;
        float best = 1e9f;
        for (const auto* slot : {&npcs->_scrNpc_Store, &npcs->_scrNpc_Devil, &npcs->_scrNpc_TombRaider, &npcs->_scrNpc_Doctor})
            if (const qm::CharacterNpc* npc = slot->get(); npc && npc->gameObject()->activeInHierarchy()) {
                const float d = gate ? FlatDistance(npc->transform()->position(), gate->transform()->position()) : 0;
                if (d < best) {
                    best = d;
                    nearest = npc;
                }
            }
        if (nearest) {
            const int type = static_cast<int>(nearest->_eNpcType);
            if (room_.npc.empty() && type >= 0 && type < 4) room_.npc = kNames[type];
            goal = nearest->transform()->position();
            return true;
        }
    }
    // Cleared, the gate not open yet: toward it, where an NPC may be waiting out of view.
    if (const qm::Gate* gate = stage.GetGate(); gate && stage._bStageClear) {
        goal = gate->transform()->position();
        return true;
    }
    return false;
}

void AutoPlayer::Battle(platform::World& world, qm::StageManager& stage) {
    qm::PlayerManager* players = qm::PlayerManager::_this.get();
    qm::Player* player = players ? players->GetPlayer() : nullptr;
    if (!player || player->IsDead()) {
        Lift(world);
        return;
    }
    // A full gauge with enemies about: the skill, aimed at the nearest of them.
    // In the tutorial battle the skill waits for the step that asks for it.
    const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    const bool skillAllowed = qm::GameDataDefine::_eMode != qm::Mode::TUTORIAL_BATTLE ||
                              (tutorial && tutorial->_eTutorialType == qm::TUTORIAL_TYPE::InGame_Skill_Fire);
    if (const qm::SkillManager* skill = qm::SkillManager::_this.get();
        skillAllowed && skill && skill->_eSkillState == qm::SkillState::POSSIBLE && stage._bStageStart &&
        qm::EnemyManager::_this && qm::EnemyManager::_this->IsEnemyInTheMap() && !SkillPromptWaitsFor(world, *player)) {
        Trace(world, "skill cast (Space)");
        world.Get<platform::InputQueue>().PressKey(platform::KeyCode::Space);
    }
    Vector3 goal;
    bool flee = false;
    const bool go = Goal(world, stage, goal, flee);
    if (!go) {
        Lift(world);
        return;
    }
    Steer(world, player->GetMyTransform()->position(), goal, flee);
}

void AutoPlayer::Steer(platform::World& world, const Vector3& from, const Vector3& goal, bool direct) {
    const double now = world.time().unscaledTime;
    if (FlatDistance(from, goal) <= kArrived && !direct) {
        Lift(world);
        return;
    }
    Vector3 next = goal;
    if (!direct) {
        if (now - pathAt_ >= kPathEvery || FlatDistance(goal, pathGoal_) > 1.0f) {
            pathAt_ = now;
            pathGoal_ = goal;
            if (!platform::NavMesh::CalculatePath(from, goal, path_)) path_.clear();
        }
        for (const Vector3& corner : path_)
            if (FlatDistance(corner, from) > kArrived) {
                next = corner;
                break;
            }
    }
    Vector3 dir = Flat(next - from);
    const float len = glm::length(dir);
    if (len < 1e-3f) {
        Lift(world);
        return;
    }
    dir /= len;
    // No progress for a while (a wall, a crowd): step aside for a moment.
    if (FlatDistance(from, lastPos_) > 0.05f) {
        lastPos_ = from;
        stuckSince_ = now;
    } else if (stuckSince_ >= 0 && now - stuckSince_ > kStuckAfter && now > sidestepUntil_) {
        sidestepUntil_ = now + kSidestep;
        sidestepSign_ = -sidestepSign_;
        stuckSince_ = now;
    }
    if (now < sidestepUntil_) dir = glm::normalize(dir + Vector3(-dir.z, 0, dir.x) * (2 * sidestepSign_));

    auto& input = world.Get<platform::InputQueue>();
    // The stick let go of the finger (a popup or a hit took it back): lift and touch again.
    if (const qm::JoyStickMovement* stick = qm::JoyStickMovement::_this.get();
        touching_ && stick && !stick->_bTouch && !stick->_bStop && now - lastDown_ > kDownGap)
        Lift(world);
    if (!touching_) {
        if (now - lastDown_ < kDownGap) return;  // a second touch this soon would be a double tap
        // The thumb goes where the stick takes it: the first of a few spots that no box or
        // button covers.
        const qm::JoyStickMovement* stick = qm::JoyStickMovement::_this.get();
        const auto& events = world.Get<platform::EventSystem>();
        for (const platform::Vector2& spot : kStickSpots)
            if (stick && events.Raycast(spot) == stick->gameObject()) {
                anchor_ = spot;
                break;
            }
        input.PointerDown(anchor_);
        touching_ = true;
        lastDown_ = now;
        stuckSince_ = now;
        lastPos_ = from;
        return;
    }
    input.PointerDrag(anchor_ + platform::Vector2(dir.x, dir.z) * kStick);
}

void AutoPlayer::Lift(platform::World& world) {
    if (!touching_) return;
    world.Get<platform::InputQueue>().PointerUp(anchor_);
    touching_ = false;
}

}  // namespace app
