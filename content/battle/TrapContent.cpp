/*
 * Holds the trap records and the placements by scene and room, and turns them into objects with
 * trigger boxes and trap components. AddLevelTraps works on a level that is already built: it
 * validates the records, creates the data manager, then gives each room with placements its own
 * trap root. The fixture scene is a single room with every trap kind BuildTrap handles, filled
 * through the same path. Rooms are matched by object name, so a renamed room gets no traps and no
 * error.
 */
#include "content/battle/TrapContent.hpp"

#include <map>
#include <utility>

#include <fmt/format.h>

#include "battle/StageManager.hpp"
#include "content/battle/LevelData.hpp"
#include "content/battle/RoomBuilder.hpp"
#include "enemy_projectiles/TrapDataManager.hpp"
#include "enemy_projectiles/TrapManager.hpp"
#include "enemy_projectiles/Trap_Fixed.hpp"
#include "enemy_projectiles/Trap_Flame.hpp"
#include "enemy_projectiles/Trap_Hunting.hpp"
#include "enemy_projectiles/Trap_Invoke.hpp"
#include "enemy_projectiles/Trap_Mush.hpp"
#include "enemy_projectiles/Trap_Reaction.hpp"
#include "enemy_projectiles/Trap_ScorpionTail.hpp"
#include "enemy_projectiles/Trap_SwitchGate.hpp"
#include "enemy_projectiles/Trap_Timing.hpp"
#include "battle/StageBlock.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace content::battle {

using platform::GameObject;
using platform::Vector3;

// Built once on first use and kept for the program's life, so the returned reference stays valid.
// A trap object refers to its record by number, through _iTrapNo.
const std::vector<qm::TrapData>& TrapRecords() {
    static const std::vector<qm::TrapData> records = [] {
        using T = qm::TrapType;
        // The last three values are the off, sign and on times, in that order: the spikes get 2, 0
        // and 1, the flame jet 0, 0.5 and 2.
        const auto rec = [](int no, const char* name, T type, int attack, float off, float sign, float on) {
            qm::TrapData d;
            d._iNo = no;
            d._strName = name;
            d._iType = static_cast<int>(type);
            d._iAttack = attack;
            d._fOffTime = off;
            d._fSignTime = sign;
            d._fOnTime = on;
            return d;
        };
        return std::vector<qm::TrapData>{
            rec(kTrapTimed, "spikes", T::TIMING, 30, 2, 0, 1),
            rec(kTrapFlame, "flame jet", T::REACTION, 40, 0, 0.5f, 2),
            rec(kTrapSnare, "snare", T::REACTION_DESTROY, 30, 0, 0.5f, 1),
            rec(kTrapMush, "mushroom", T::REACTION_DESTROY, 20, 0, 0.8f, 0.6f),
            rec(kTrapGate, "switch gate", T::SWITCH_GATE, 0, 0, 0, 0),
            rec(kTrapFixed, "thorns", T::FIXED, 20, 0, 0, 0),
        };
    }();
    return records;
}

namespace {

// The position is local to the parent, so placements move with their room.
GameObject* Place(platform::World& w, platform::Transform* parent, const std::string& name, const Vector3& pos) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go;
}

// The box is raised by half its height to stand on the object's origin: a height of 2 covers local
// y from 0 to 2.
platform::BoxCollider* Trigger(GameObject* go, const Vector3& size) {
    auto* c = go->AddComponent<platform::BoxCollider>();
    c->SetIsTrigger(true);
    c->SetCenter({0, size.y / 2, 0});
    c->SetSize(size);
    return c;
}

// Shared assembly for the traps that have a number, a trigger and an animator. T must offer
// _iTrapNo, _col and _anim; the collider and animator sit on the trap's own object.
template <typename T>
T* TrapObject(platform::World& w, platform::Transform* parent, const std::string& name, const Vector3& pos, int no,
              const Vector3& size = {2, 1, 2}) {
    GameObject* go = Place(w, parent, name, pos);
    auto* trap = go->AddComponent<T>();
    trap->_iTrapNo = no;
    trap->_col = Trigger(go, size);
    auto* anim = go->AddComponent<platform::Animator>();
    anim->SetController("Animation/Trap");
    trap->_anim = anim;
    return trap;
}

// The plate is a sibling of the trap, not its child, so its position is given in the same space as
// the trap's. _scrNext is its only link to the trap, which must therefore be created first.
void Plate(platform::World& w, platform::Transform* parent, const std::string& name, const Vector3& pos,
           qm::Trap_Reaction_Next* next) {
    GameObject* go = Place(w, parent, name, pos);
    auto* plate = go->AddComponent<qm::Trap_Reaction>();
    plate->_col = Trigger(go, {1.5f, 0.3f, 1.5f});
    plate->_scrNext = next;
}

// The index only makes the names distinct. The placement's plate field depends on the kind: a
// pressure plate for flame, snare and mushroom, the second gate for a gate pair, and ignored for
// the rest.
void BuildTrap(platform::World& w, platform::Transform* parent, const TrapPlacement& p, int index) {
    const std::string n = std::to_string(index);
    switch (p.kind) {
        case TrapKind::TIMED: TrapObject<qm::Trap_Timing>(w, parent, "Spikes_" + n, p.pos, kTrapTimed); break;
        case TrapKind::FIXED: TrapObject<qm::Trap_Fixed>(w, parent, "Thorns_" + n, p.pos, kTrapFixed); break;
        case TrapKind::FLAME: {
            auto* flame = TrapObject<qm::Trap_Flame>(w, parent, "FlameJet_" + n, p.pos, kTrapFlame, {1.5f, 2, 4});
            GameObject* fire = Place(w, flame->transform(), "Fire", {0, 0.5f, 0});
            fire->AddComponent<platform::ParticleSystem>()->emission().rateOverTime = 40;
            // Smoke hangs under the fire, so the offsets add up: 0.5 plus 1 puts it 1.5 above the
            // trap.
            Place(w, fire->transform(), "Smoke", {0, 1, 0})->AddComponent<platform::ParticleSystem>()->emission().rateOverTime = 10;
            flame->_outfire = fire->GetComponent<platform::ParticleSystem>();
            Plate(w, parent, "FlamePlate_" + n, p.plate, flame);
            break;
        }
        case TrapKind::SNARE: {
            auto* snare = TrapObject<qm::Trap_Hunting>(w, parent, "Snare_" + n, p.pos, kTrapSnare, {1.5f, 1, 1.5f});
            snare->_goParent = Place(w, snare->transform(), "Jaws", {0, 0, 0});
            Plate(w, parent, "SnarePlate_" + n, p.plate, snare);
            break;
        }
        case TrapKind::MUSH: {
            auto* mush = TrapObject<qm::Trap_Mush>(w, parent, "Mushroom_" + n, p.pos, kTrapMush, {2.5f, 1, 2.5f});
            mush->_goParent = Place(w, mush->transform(), "Cap", {0, 0, 0});
            mush->_goBurstEffect = Place(w, mush->transform(), "Burst", {0, 0.5f, 0});
            Plate(w, parent, "MushPlate_" + n, p.plate, mush);
            break;
        }
        case TrapKind::GATE_PAIR: {
            auto* a = TrapObject<qm::Trap_SwitchGate>(w, parent, "SwitchGate_" + n + "A", p.pos, kTrapGate, {1.5f, 2, 1.5f});
            auto* b = TrapObject<qm::Trap_SwitchGate>(w, parent, "SwitchGate_" + n + "B", p.plate, kTrapGate, {1.5f, 2, 1.5f});
            // Each gate points to the other, so both must exist before either link is set.
            a->_connectedTrap = b;
            b->_connectedTrap = a;
            break;
        }
        case TrapKind::SCORPION_TAIL: TrapObject<qm::Trap_ScorpionTail>(w, parent, "ScorpionTail_" + n, p.pos, 0); break;
        case TrapKind::REVEAL: {
            GameObject* area = Place(w, parent, "RevealArea_" + n, p.pos);
            Trigger(area, {4, 2, 4});
            // A reveal area has no trap number or animator and so bypasses TrapObject. The object
            // it reveals is a child at the same spot, so it moves with the area.
            area->AddComponent<qm::Trap_Invoke>()->_goTrap = Place(w, area->transform(), "Hidden", {0, 0, 0});
            break;
        }
    }
}

using Key = std::pair<std::string, std::string>;

// Each entry gives kind, position and plate, in room coordinates, with empty braces where the kind
// uses no plate. In Stage_02 the flame jet stands at (-3, 0, -8) and its plate at (0, 0, -10).
const std::map<Key, std::vector<TrapPlacement>>& Placements() {
    static const std::map<Key, std::vector<TrapPlacement>> table = [] {
        using K = TrapKind;
        std::map<Key, std::vector<TrapPlacement>> t;
        const std::string c1 = "LevelBuild_1chapter_re";
        // On the way from the start to the gate, where the player walks.
        t[{c1, "Stage_02"}] = {{K::TIMED, {0, 0, 6}, {}}, {K::FLAME, {-3, 0, -8}, {0, 0, -10}}};
        t[{c1, "Stage_04"}] = {{K::SNARE, {3, 0, -8}, {0, 0, -10}}, {K::FIXED, {-7, 0, 0}, {}}};
        t[{c1, "Stage_06"}] = {{K::MUSH, {3, 0, 4}, {0, 0, -10}}, {K::GATE_PAIR, {-7, 0, -4}, {7, 0, -4}},
                               {K::REVEAL, {0, 0, 2}, {}}, {K::SCORPION_TAIL, {-8, 0, 10}, {}}};
        t[{kTrapFixtureScene, "Stage_01"}] = {
            {K::TIMED, {-7, 0, -8}, {}},         {K::FLAME, {-3, 0, -8}, {-3, 0, -12}},
            {K::SNARE, {1, 0, -8}, {1, 0, -12}}, {K::MUSH, {5, 0, -8}, {5, 0, -12}},
            {K::GATE_PAIR, {-6, 0, 4}, {6, 0, 4}}, {K::FIXED, {0, 0, 4}, {}},
            {K::REVEAL, {0, 0, 9}, {}},           {K::SCORPION_TAIL, {8, 0, 9}, {}}};
        return t;
    }();
    return table;
}

// A closed room of 20 by 32. The walls are 1 thick and centred half a unit outside the floor, 16 +
// 0.5 = 16.5, so their inner faces meet its edge. The end walls are 22 long, 20 plus one thickness
// on either side, which closes the corners.
LevelData FixtureLevel() {
    LevelData level;
    level.scene = kTrapFixtureScene;
    LevelRoom r;
    r.name = "Stage_01";
    r.floors = {{-10, -16, 10, 16}};
    r.walls = {{{0, 1.5f, 16.5f}, {22, 3, 1}},
               {{0, 1.5f, -16.5f}, {22, 3, 1}},
               {{10.5f, 1.5f, 0}, {1, 3, 32}},
               {{-10.5f, 1.5f, 0}, {1, 3, 32}}};
    r.start = {0, 0, -14};
    r.gate = {0, 0, 14};
    r.points = {{0, {0, 0, 12}, 1}};
    r.offsetBox = {{0, 0, 0}, {20, 1, 32}};
    level.blocks = {{r}};
    return level;
}

}  // namespace

// Unknown rooms share one static empty list, so the caller can keep the reference in either case.
// The lookup uses find, which adds no entry.
const std::vector<TrapPlacement>& RoomTraps(const std::string& scene, const std::string& room) {
    static const std::vector<TrapPlacement> none;
    const auto it = Placements().find({scene, room});
    return it == Placements().end() ? none : it->second;
}

GameObject* BuildRoomTraps(platform::World& w, platform::Transform* room, const std::vector<TrapPlacement>& traps) {
    platform::World::BuildScope scope(w);
    GameObject* root = Place(w, room, "Traps", {0, 0, 0});
    root->AddComponent<qm::TrapManager>();
    // Names count from 1, so the first placement of kind TIMED becomes Spikes_1.
    for (size_t i = 0; i < traps.size(); ++i) BuildTrap(w, root->transform(), traps[i], static_cast<int>(i) + 1);
    return root;
}

void AddLevelTraps(platform::World& w, const std::string& scene, qm::StageManager* stages) {
    if (!stages) return;
    // A non-empty string is the reason for failure. One bad record stops all trap placement for
    // the level, before any object is created.
    if (std::string why = qm::ValidateTrapData(TrapRecords()); !why.empty()) {
        platform::LogError("traps of {} not placed: {}", scene, why);
        return;
    }
    {
        // The inner braces close this scope before the rooms are visited, so the data manager and
        // its records are in place before the first trap is built.
        platform::World::BuildScope scope(w);
        GameObject* data = Place(w, stages->transform(), "TrapDataManager", {0, 0, 0});
        data->AddComponent<qm::TrapDataManager>()->_listTrapData = TrapRecords();
    }
    for (const auto& block : stages->_listStageBlock) {
        qm::StageBlock* b = block.get();
        if (!b) continue;
        // Only direct children of a block are treated as rooms. The trap root is added under the
        // room, so the list being walked does not change.
        for (platform::Transform* room : b->transform()->children()) {
            const auto& traps = RoomTraps(scene, room->gameObject()->name());
            if (!traps.empty()) BuildRoomTraps(w, room, traps);
        }
    }
}

// BuildLevel has to fill nav before the mesh is built from it. The traps are added afterwards and
// contribute nothing to that geometry.
void BuildTrapFixtureLevel(platform::World& w) {
    const LevelData level = FixtureLevel();
    platform::NavMeshGeometry nav;
    qm::StageManager* stages = BuildLevel(w, level, nav);
    w.Get<platform::NavMeshWorld>().Build(nav);
    AddLevelTraps(w, level.scene, stages);
}

// Only registers the callback; the fixture level is built when the scene is loaded under that
// name.
void RegisterTrapContent(platform::World& world) {
    world.scenes().Register(kTrapFixtureScene, [](platform::World& w, platform::Scene&) { BuildTrapFixtureLevel(w); });
}

}  // namespace content::battle
