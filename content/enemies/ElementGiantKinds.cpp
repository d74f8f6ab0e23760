#include "content/enemies/ElementGiantKinds.hpp"

#include <algorithm>
#include <memory>
#include <set>

#include "battle/BulletDataManager.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_Slime_Barricade_Giant.hpp"
#include "enemies/Enemy_Slime_Basalt_Giant.hpp"
#include "enemies/Enemy_Slime_Berserker_Giant.hpp"
#include "enemies/Enemy_Slime_Bomb.hpp"
#include "enemies/Enemy_Slime_Bomb_Giant.hpp"
#include "enemies/Enemy_Slime_Bubble.hpp"
#include "enemies/Enemy_Slime_Cactus_Giant.hpp"
#include "enemies/Enemy_Slime_Fire.hpp"
#include "enemies/Enemy_Slime_Ghost_Giant.hpp"
#include "enemies/Enemy_Slime_Green_Tower.hpp"
#include "enemies/Enemy_Slime_Queen.hpp"
#include "enemies/Enemy_Slime_Rocket_Giant.hpp"
#include "enemies/Enemy_Slime_Subpart.hpp"
#include "enemies/Enemy_Slime_TNT_Giant.hpp"
#include "enemies/Enemy_Slime_Tentacle.hpp"
#include "enemies/Enemy_Slime_Tesla_Giant.hpp"
#include "enemies/Enemy_Slime_Trampolin.hpp"
#include "platform/anim/AnimatorControllerLibrary.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace content::enemies {

using qm::EnemyPattern;
using qm::EnemyPatternData;
using qm::FireClass;
using P = qm::EnemyPattern;
using T = qm::EnemyPatternType;
using S = qm::SoundNameFX;
using K = ElementKind;

namespace {

// The controller every kind's controller starts from: one state per animation number.
constexpr const char* kBaseController = "Animation/Enemy_Slime_Fire";
// These strings serve twice: the tesla giant's component receives them as effect names, and the
// registration at the end of the file registers templates under the same names. Both sides use the
// constants so that they cannot drift apart.
constexpr const char* kTeleportPos = "Effect_TeslaTeleportPos";
constexpr const char* kTeleportStart = "Effect_TeslaTeleportStart";
constexpr const char* kTeleportEnd = "Effect_TeslaTeleportEnd";

// Generic projectiles: 1 straight with an aim line, 2 arc with a ground warning, 3 guided,
// 4 curved, 7 slowing.
constexpr int kStraight = 1, kArc = 2, kGuided = 3, kCurve = 4;

// Makes one fire entry. The defaults give a single projectile with both angles at 0, so F(kArc) is
// one lob and F(kStraight, 3, 30) is three projectiles with a fire angle of 30. Fields not set
// here keep the defaults of FireClass.
FireClass F(int no, int count = 1, float angle = 0, float start = 0) {
    FireClass f;
    f._iBulletNo = no;
    f._iBulletCount = count;
    f._fFireAngle = angle;
    f._fFireAngle_Start = start;
    return f;
}

// Makes one pattern entry. The meaning of a value depends on its index and on the kind that reads
// it, so values cannot be reordered, and a leading 0 in a list is there to keep the later indices
// in place.
EnemyPatternData E(P p, T t, std::vector<float> values = {}, std::vector<FireClass> fire = {},
                   std::vector<S> sounds = {}) {
    EnemyPatternData e;
    e._ePattern = p;
    e._ePatternType = t;
    e._listValue = std::move(values);
    e._listFireClass = std::move(fire);
    e._listSoundName = std::move(sounds);
    return e;
}

// Describes an edit of a base clip: calls without an argument and calls with one are kept in two
// lists and merged by time when the controller is made. An edit with no calls still matters, since
// it removes the events the base clip had. A length of 0 keeps the base length.
ClipEvents Clip(std::string name, float length, std::vector<std::pair<float, std::string>> calls,
                std::vector<std::tuple<float, std::string, float>> withArg = {}) {
    ClipEvents c;
    c.strClip = std::move(name);
    c.fLength = length;
    c.listCall = std::move(calls);
    c.listCallArg = std::move(withArg);
    return c;
}

// A plain fire attack clip: the shot early, the end at its length.
ClipEvents FireClip(const std::string& name, float length = 0.6f) {
    // The argument 0 of Fire is the index into the entry's fire list, so an attack using this clip
    // needs at least one fire entry. The length should stay above 0.1 s, or EndAttack would come
    // before the shot.
    return Clip(name, length, {{length, "EndAttack"}}, {{0.1f, "Fire", 0}});
}

// Writes the whole table. Special fires name their target by position, counted from 0, so
// inserting or removing a pattern entry ahead of such a target means changing the index in
// listSpecialFire too.
std::vector<ElementKindSpec> MakeSpecs() {
    std::vector<ElementKindSpec> v;
    // The returned reference points into the vector and dies when a later push_back reallocates
    // it. Each block below therefore finishes its spec before the next one is started; do not keep
    // two of these references at once.
    const auto slime = [&](int no, K kind) -> ElementKindSpec& {
        ElementKindSpec s;
        s.iEnemyNo = no;
        s.eKind = kind;
        v.push_back(std::move(s));
        return v.back();
    };
    // Same lifetime rule as the plain helper. The giant flag is read at build time, where it
    // doubles the body's scale and sets the hit radius; the text is placed higher to match.
    const auto giant = [&](int no, K kind) -> ElementKindSpec& {
        ElementKindSpec& s = slime(no, kind);
        s.bGiant = true;
        s.fTextY = 4.5f;
        return s;
    };

    {  // Flames: a level fan, a walk, then a flame held on the turning muzzle for 2 s.
        ElementKindSpec& s = slime(1013, K::FIRE);
        s.listPattern = {E(P::PATROL, T::STRAIGHT), E(P::ATK01, T::FIRE, {}, {F(kStraight, 3, 30)}, {S::fx_slime_fire}),
                         E(P::MOVE, T::RANDOM_MOVE), E(P::ATK02, T::FIRE_ROTATION, {}, {F(kHeldFlameNo)}, {S::fx_slime_fire}),
                         E(P::IDLE, T::NONE)};
        // Both attacks shoot at 0.1 s, but the second clip runs to 2 s before EndAttack, which is
        // what gives the held flame its time on the muzzle.
        s.listClip = {FireClip("ATK01"), FireClip("ATK02", 2.0f)};
        // Read as list 1, entry 3, fire 0: counting from PATROL at 0, entry 3 is ATK02. If the
        // held flame is not registered at build time, that attack fires one straight shot.
        s.listSpecialFire = {{0, 3, 0, kHeldFlameNo, kStraight}};
    }
    {  // Swells as it is hurt; its second attack shoots every 0.5 s, more shots the lower its HP.
        ElementKindSpec& s = slime(1014, K::BUBBLE);
        s.fScaleValue = 1;
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::DASH, {}, {}, {S::fx_slime_melee}), E(P::IDLE, T::NONE),
                         E(P::ATK02, T::FIRE, {0.5f}, {F(kStraight)}, {S::fx_slime_shoot}), E(P::IDLE, T::NONE)};
        // Strips the base clip's events, so no clip event fires or ends this attack. The shot
        // period is value 0 of the pattern entry, here 0.5 s, and validation insists that it is
        // above 0.
        s.listClip = {Clip("ATK02", 1, {})};
    }
    {  // Dashes; at its death an arcing bomb falls where it died.
        ElementKindSpec& s = slime(1015, K::BOMB);
        s.iDeadBulletNo = kArc;
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::DASH, {}, {}, {S::fx_slime_melee}), E(P::IDLE, T::NONE)};
    }
    {  // Stands and lobs curved shots; three minis come out where it dies.
        ElementKindSpec& s = slime(1016, K::GREEN_TOWER);
        // The child number has to differ from the tower's own 1016, which validation checks, or a
        // dying tower would bring out more towers.
        s.iDifferentiationNo = 1021;
        s.iDifferentiationCount = 3;
        s.listPattern = {E(P::IDLE, T::NONE), E(P::ATK01, T::FIRE, {}, {F(kCurve, 3, 60)}, {S::fx_slime_shoot}),
                         E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01")};
    }
    {  // Shoots, then summons minis unless three of hers still live.
        ElementKindSpec& s = slime(1017, K::QUEEN);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kStraight, 3, 30)}, {S::fx_slime_shoot}),
                         E(P::IDLE, T::NONE),
                         E(P::ATK02, T::FIRE, {3}, {F(kSummonMiniNo, 2, 90)}, {S::fx_slime_mini_spawn}),
                         E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01"), FireClip("ATK02")};
        // Entry 3 is the summoning attack. Without the summon projectile it throws two arcing
        // shots instead, keeping the count and angle of the entry, because only the projectile
        // number is replaced.
        s.listSpecialFire = {{0, 3, 0, kSummonMiniNo, kArc}};
    }
    {  // Two rectangle sweeps, then a 3 s chase with its second hitbox.
        ElementKindSpec& s = slime(1018, K::TENTACLE);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {0, 1.5f, 4}, {}, {S::fx_slime_tentacle_pierce}),
                         E(P::ATK02, T::FIRE, {0, 2, 3}, {}, {S::fx_slime_tentacle_pierce}), E(P::IDLE, T::NONE),
                         E(P::ATK03, T::FIRE, {0, 3}, {}, {S::fx_slime_tentacle_dash}), E(P::IDLE, T::NONE)};
        // The sweeps call ColCheck rather than Fire, so the argument is no fire index: 0 for the
        // single sweep, then -30 and 30 for the pair. The chase clip carries no events at all; its
        // duration is value 1 of the ATK03 entry, 3 s here.
        s.listClip = {Clip("ATK01", 0.6f, {{0.6f, "EndAttack"}}, {{0.3f, "ColCheck", 0}}),
                      Clip("ATK02", 0.6f, {{0.6f, "EndAttack"}}, {{0.2f, "ColCheck", -30}, {0.4f, "ColCheck", 30}}),
                      Clip("ATK03", 1, {})};
    }
    {  // Dash-jumps 2.5 units past the player, laying its trail.
        ElementKindSpec& s = slime(1019, K::TRAMPOLIN);
        s.listPattern = {E(P::PATROL, T::ALWAYS),
                         E(P::ATK01, T::DASH_JUMP, {}, {F(kTrampolineTrailNo)}, {S::fx_slime_jump}), E(P::IDLE, T::NONE)};
        ClipEvents jump = Clip("ATK01", 1, {{1, "EndAttack"}}, {{0, "Fire", 0}});
        // Lets the attack speed parameter drive the playback of this state, so the 1 s clip, and
        // with it the moment of EndAttack, stretches or shrinks with the jump.
        jump.bSpeedByAttack = true;
        s.listClip = {jump};
        s.listSpecialFire = {{0, 1, 0, kTrampolineTrailNo, -1}};
    }
    {  // Two lists drawn by chance at each end of a list; the third attack is a timed series.
        ElementKindSpec& s = giant(2013, K::GHOST_GIANT);
        s.listPatternChance = {0.5f, 0.5f};
        // For ATK03 the two values are the number of volleys and the period between them: {4, 0.8}
        // is four volleys 0.8 s apart. The second list reuses the same attack with {2, 1.2} and
        // its own fire entry, so the numbers belong to the entry and not to the kind.
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kGuided, 5, 60)}, {S::fx_slime_ghost_shoot}),
                         E(P::IDLE, T::NONE),
                         E(P::ATK03, T::FIRE, {4, 0.8f}, {F(kStraight, 3, 40)}, {S::fx_slime_ghost_shoot}),
                         E(P::IDLE, T::NONE)};
        s.listPattern2 = {E(P::MOVE, T::TELEPORT, {5}), E(P::ATK02, T::DASH, {}, {}, {S::fx_slime_ghost_dash}),
                          E(P::IDLE, T::NONE),
                          E(P::ATK03, T::FIRE, {2, 1.2f}, {F(kGuided, 4, 360)}, {S::fx_slime_ghost_shoot}),
                          E(P::IDLE, T::NONE)};
        // ATK03 loses its clip events because the series is timed by the pattern values; a Fire
        // event left over from the base clip would add a shot of its own.
        s.listClip = {FireClip("ATK01"), Clip("ATK03", 1, {})};
    }
    {  // Burrows under a bomb line, throws rings and widening rings; surfaces after each attack.
        ElementKindSpec& s = giant(2014, K::BASALT_GIANT);
        const std::vector<S> burrow{S::fx_slime_basalt_burrow, S::fx_slime_basalt_popup};
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kArc)}, burrow), E(P::IDLE, T::NONE),
                         E(P::ATK02, T::FIRE, {0, 3, 3, 0.6f}, {F(kArc, 8, 360)}, burrow), E(P::IDLE, T::NONE),
                         E(P::ATK03, T::FIRE, {0, 3, 2.5f, 0.7f, 2}, {F(kArc, 4, 360)}, burrow), E(P::IDLE, T::NONE)};
        // Makes three clips per attack, for example PRE_ATK01, ATK01 and ATK01_END. The first aims
        // and ends with EndPreAttack, the middle one has no events, and the last stops the aiming
        // and calls EndHide. The names must match the base controller's clips, since an edit
        // without a matching clip is skipped.
        for (const char* n : {"01", "02", "03"}) {
            const std::string a = std::string("ATK") + n;
            s.listClip.push_back(Clip("PRE_" + a, 0.6f, {{0, "LookTarget"}, {0.6f, "EndPreAttack"}}));
            s.listClip.push_back(Clip(a, 1, {}));
            s.listClip.push_back(Clip(a + "_END", 0.4f, {{0, "LookStop"}, {0.4f, "EndHide"}}));
        }
        // Both calls sit at 0.5 s, and their order is kept by the stable sort in MakeController:
        // EndReturn runs ahead of EndAttackEnd.
        s.listClip.push_back(Clip("RETURN", 0.5f, {{0.5f, "EndReturn"}, {0.5f, "EndAttackEnd"}}));
    }
    // Both berserkers share this layout and differ in thresholds and fan width. Each of the three
    // lists belongs to one phase and the later ones widen the fan by 2: a width of 3 gives 3, 5
    // and 5 projectiles, a width of 5 gives 5, 7 and 7. The last phase also changes from straight
    // to guided shots.
    const auto berserker = [&](int no, K kind, float first, float second, int wide) {
        ElementKindSpec& s = giant(no, kind);
        s.fFirstFloodHpRatio = first;
        s.fSecondFloodHpRatio = second;
        const S shoot = S::fx_slime_berserker_shoot, stomp = S::fx_slime_berserker_stomp;
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kStraight, wide, 45)}, {shoot}),
                         E(P::IDLE, T::NONE)};
        s.listPattern2 = {E(P::PATROL, T::ALWAYS), E(P::ATK02, T::MELEE, {0, 3.5f, 120}, {}, {stomp}),
                          E(P::ATK01, T::FIRE, {}, {F(kStraight, wide + 2, 60)}, {shoot}), E(P::IDLE, T::NONE)};
        s.listPattern3 = {E(P::PATROL, T::ALWAYS), E(P::ATK03, T::DASH, {}, {}, {S::fx_slime_melee}),
                          E(P::ATK02, T::MELEE, {0, 4, 150}, {}, {stomp}),
                          E(P::ATK01, T::FIRE, {}, {F(kGuided, wide + 2, 90)}, {shoot}), E(P::IDLE, T::NONE)};
        // Swing is a method of the berserker kinds alone and is allowed for them in KindEvents.
        // ATK03 has no edit here, so the dash keeps the events of the base clip.
        s.listClip = {FireClip("ATK01"), Clip("ATK02", 0.6f, {{0.3f, "Swing"}, {0.6f, "EndAttack"}})};
    };
    berserker(2015, K::BERSERKER_GIANT, 0.66f, 0.33f, 3);
    berserker(2016, K::BERSERKER_GIANT2, 0.7f, 0.4f, 5);
    {  // Marks a spot near the player at each attack and teleports there.
        ElementKindSpec& s = giant(2017, K::TESLA_GIANT);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {0, 4}, {F(kGuided, 3, 60)}, {S::fx_slime_tesla_shoot}),
                         E(P::MOVE, T::IDLE_MOVE, {}, {}, {S::fx_slime_taser_boom}), E(P::IDLE, T::NONE),
                         E(P::ATK02, T::FIRE, {0, 5}, {F(kStraight, 8, 360)}, {S::fx_slime_tesla_shoot}),
                         E(P::MOVE, T::IDLE_MOVE, {}, {}, {S::fx_slime_taser_boom}), E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01"), FireClip("ATK02")};
    }
    {  // Plain lobs and jumps, with a firing sub-part on its back.
        ElementKindSpec& s = giant(2018, K::TNT_GIANT);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kArc, 3, 60)}, {S::fx_slime_granade_boom}),
                         E(P::ATK02, T::JUMP, {}, {}, {S::fx_slime_jump, S::fx_slime_landing_heavy}), E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01")};
        // The sub-part has its own projectile list and its own delay, apart from the giant's
        // patterns. A delay above 0 with an empty list is refused by validation.
        s.listSubpartBulletNo = {kStraight};
        s.fSubpartFireDelay = 1;
    }
    {  // A fan, a turning series of volleys over 4 s, and its ring emitter at once.
        ElementKindSpec& s = giant(2019, K::CACTUS_GIANT);
        // Divides the turning series: 8 volleys over 4 s is one every 0.5 s. It must stay above 0,
        // and the ATK02 clip below must outlast the series, which its 4.5 s does.
        s.iPreAtk02FireCount = 8;
        const S shoot = S::fx_slime_cactus_shoot;
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kStraight, 5, 60)}, {shoot}),
                         E(P::IDLE, T::NONE), E(P::ATK02, T::FIRE, {}, {F(kStraight, 3, 30)}, {shoot}),
                         E(P::IDLE, T::NONE), E(P::ATK03, T::FIRE, {}, {F(kRingEmitterNo)}, {shoot}), E(P::IDLE, T::NONE)};
        // ATK02 and ATK03 have no Fire event, as the kind itself fires entry 0 for them. That is
        // why ValidateEntry checks their fire lists separately; the check against the clips would
        // not notice an empty one.
        s.listClip = {FireClip("ATK01"), Clip("ATK02", 4.5f, {{4.5f, "EndAttack"}}), Clip("ATK03", 0.6f, {{0.6f, "EndAttack"}})};
        s.listSpecialFire = {{0, 5, 0, kRingEmitterNo, kArc}};
    }
    {  // Aims 6 units ahead, shows the bomb's warning, throws it; then jumps at the player.
        ElementKindSpec& s = giant(2020, K::BOMB_GIANT);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {0, 6}, {F(kBouncingBombNo)}, {S::fx_slime_boom}),
                         E(P::IDLE, T::NONE), E(P::ATK03, T::JUMP, {}, {}, {S::fx_slime_jump, S::fx_slime_landing_heavy}),
                         E(P::IDLE, T::NONE)};
        // Aiming happens in the PRE clip and stops at the start of the attack, so the warning at
        // 0.05 s and the throw at 0.6 s share one direction. The argument of SetWarning is a fire
        // index like that of Fire and is checked as one.
        s.listClip = {Clip("PRE_ATK01", 0.6f, {{0, "LookTarget"}, {0.6f, "EndPreAttack"}}),
                      Clip("ATK01", 0.9f, {{0, "LookStop"}, {0.6f, "Fire_Atk01"}, {0.9f, "EndAttack"}},
                           {{0.05f, "SetWarning", 0}})};
        s.listSpecialFire = {{0, 1, 0, kBouncingBombNo, kArc}};
    }
    {  // Barricades in a fan of three onto one point, then a jump.
        ElementKindSpec& s = giant(2021, K::BARRICADE_GIANT);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kBarricadeNo, 3, 60)}, {S::fx_slime_barricade_beam}),
                         E(P::IDLE, T::NONE), E(P::ATK02, T::JUMP, {}, {}, {S::fx_slime_jump, S::fx_slime_landing_heavy}),
                         E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01")};
    }
    {  // The engine's attacks with the rocket salvo in its first.
        ElementKindSpec& s = giant(2022, K::ROCKET_GIANT);
        s.listPattern = {E(P::PATROL, T::ALWAYS), E(P::ATK01, T::FIRE, {}, {F(kRocketSalvoNo)}, {S::fx_slime_rocket_shoot}),
                         E(P::IDLE, T::NONE), E(P::ATK02, T::FIRE, {}, {F(kStraight, 3, 30)}, {S::fx_slime_shoot}),
                         E(P::IDLE, T::NONE), E(P::ATK03, T::JUMP, {}, {}, {S::fx_slime_jump, S::fx_slime_landing_heavy}),
                         E(P::IDLE, T::NONE)};
        s.listClip = {FireClip("ATK01"), FireClip("ATK02")};
        // Without the salvo, entry 1 fires a single guided projectile, as F(kRocketSalvoNo) has a
        // count of 1.
        s.listSpecialFire = {{0, 1, 0, kRocketSalvoNo, kGuided}};
    }
    return v;
}

// ---- validation

const std::set<std::string>& EngineEvents() {
    // Methods that the clips of any kind may call. An event name found neither here nor in
    // KindEvents makes the spec invalid, so a misspelt name shows up at registration instead of as
    // an attack that never ends.
    static const std::set<std::string> names{"FSM_Start",     "AppearanceCheck", "End_Hit",     "EndHide",
                                             "EndReturn",     "InvokeDead",      "EndPreAttack", "EndAttack",
                                             "EndAttackEnd",  "LookTargetOnce",  "LookTarget",  "LookStop",
                                             "LookMapCenter", "Fire",            "Fire_SelectSound", "FireInOrder",
                                             "CameraShake"};
    return names;
}

// Methods beyond the common set, allowed for one kind only. A new clip event that calls a kind's
// own method has to be added here, or the whole kind is refused.
std::set<std::string> KindEvents(K kind) {
    switch (kind) {
        case K::BERSERKER_GIANT:
        case K::BERSERKER_GIANT2: return {"Swing"};
        case K::TENTACLE: return {"ColCheck"};
        case K::BOMB_GIANT: return {"SetWarning", "Fire_Atk01"};
        default: return {};
    }
}

// Attack types whose clips are checked against the fire list even when that list is empty; other
// types are checked once they carry a fire entry.
bool FiringType(T t) { return t == T::FIRE || t == T::FIRE_ROTATION || t == T::FIRE_ALWAYS || t == T::DASH_FIRE; }

// Gives 1 to 3 for the attacks and 0 for anything else, which lets callers use the result both as
// a test for an attack and as an index into maxFire.
int AttackNumber(P p) {
    return p == P::ATK01 ? 1 : p == P::ATK02 ? 2 : p == P::ATK03 ? 3 : 0;
}

// A missing value reads as 0, so a rule such as "must be above 0" refuses a value that was left
// out as well as one that is wrong.
float Value(const EnemyPatternData& e, size_t n) { return n < e._listValue.size() ? e._listValue[n] : 0; }

std::string At(const char* list, size_t i, const EnemyPatternData& e) {
    return std::string(list) + " entry " + std::to_string(i) + " (" + std::string(qm::ToName(e._ePattern)) + "): ";
}

// The kind's own rules for one pattern entry ("" when it can run).
std::string ValidateEntry(const ElementKindSpec& s, const EnemyPatternData& e) {
    // The timed and kind-driven attacks read fire entry 0 directly, without a clip event, so its
    // existence is tested here.
    const bool fire0 = !e._listFireClass.empty();
    switch (s.eKind) {
        case K::GHOST_GIANT:
            if (e._ePattern == P::ATK03) {
                if (e._listValue.size() < 2 || Value(e, 1) <= 0) return "the timed series needs a count and a period above 0";
                if (!fire0) return "the timed series fires entry 0 past its fire list";
            }
            break;
        case K::BASALT_GIANT:
            if (AttackNumber(e._ePattern) > 0 && !fire0) return "fires entry 0 past its fire list";
            if (e._ePattern == P::ATK02 || e._ePattern == P::ATK03) {
                // The count includes index 0: values 1 to 3 need a list of 4, and ATK03 also reads
                // value 4, so it needs 5. The next line may read fire entry 0 because an empty
                // fire list was already refused above.
                if (e._listValue.size() < (e._ePattern == P::ATK03 ? 5u : 4u)) return "rings need their values 1 to 3 (4)";
                if (e._listFireClass[0]._iBulletCount < 1) return "a ring of 0 projectiles divides its angle by 0";
            }
            break;
        case K::BUBBLE:
            if (e._ePattern == P::ATK02) {
                if (Value(e, 0) <= 0) return "the shot period (value 0) must be above 0";
                if (!fire0) return "fires entry 0 past its fire list";
            }
            break;
        case K::CACTUS_GIANT:
            if ((e._ePattern == P::ATK02 || e._ePattern == P::ATK03) && !fire0) return "fires entry 0 past its fire list";
            break;
        case K::TENTACLE:
            if (e._ePattern == P::ATK03 && Value(e, 1) <= 0) return "the chase time (value 1) must be above 0";
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

// The result is more than a label: it forms the path under which the kind's controller is
// registered. Two kinds with the same name would overwrite each other's controller.
std::string_view ToName(ElementKind kind) {
    switch (kind) {
        case K::FIRE: return "Enemy_Slime_Fire";
        case K::BUBBLE: return "Enemy_Slime_Bubble";
        case K::BOMB: return "Enemy_Slime_Bomb";
        case K::GREEN_TOWER: return "Enemy_Slime_Green_Tower";
        case K::QUEEN: return "Enemy_Slime_Queen";
        case K::TENTACLE: return "Enemy_Slime_Tentacle";
        case K::TRAMPOLIN: return "Enemy_Slime_Trampolin";
        case K::GHOST_GIANT: return "Enemy_Slime_Ghost_Giant";
        case K::BASALT_GIANT: return "Enemy_Slime_Basalt_Giant";
        case K::BERSERKER_GIANT: return "Enemy_Slime_Berserker_Giant";
        case K::BERSERKER_GIANT2: return "Enemy_Slime_Berserker_Giant2";
        case K::TESLA_GIANT: return "Enemy_Slime_Tesla_Giant";
        case K::TNT_GIANT: return "Enemy_Slime_TNT_Giant";
        case K::CACTUS_GIANT: return "Enemy_Slime_Cactus_Giant";
        case K::BOMB_GIANT: return "Enemy_Slime_Bomb_Giant";
        case K::BARRICADE_GIANT: return "Enemy_Slime_Barricade_Giant";
        case K::ROCKET_GIANT: return "Enemy_Slime_Rocket_Giant";
    }
    return "?";
}

// The table is built on the first call and then lives to the end of the program, so callers may
// keep references into it.
const std::vector<ElementKindSpec>& ElementKindSpecs() {
    static const std::vector<ElementKindSpec> specs = MakeSpecs();
    return specs;
}

std::string ValidateElementKind(const ElementKindSpec& s) {
    const std::pair<const char*, const std::vector<EnemyPatternData>*> lists[] = {
        {"list 1", &s.listPattern}, {"list 2", &s.listPattern2}, {"list 3", &s.listPattern3}};
    const bool twoLists = s.eKind == K::GHOST_GIANT;
    const bool threeLists = s.eKind == K::BERSERKER_GIANT || s.eKind == K::BERSERKER_GIANT2;
    // Only the lists a kind uses are required. A list that is empty for another kind is not an
    // error and is skipped in the loop further down.
    if (s.listPattern.empty()) return "list 1 is empty";
    if ((twoLists || threeLists) && s.listPattern2.empty()) return "list 2 is empty";
    if (threeLists && s.listPattern3.empty()) return "list 3 is empty";

    // Events of the clips, and the fire index each attack clip calls at most.
    const std::set<std::string> kindEvents = KindEvents(s.eKind);
    // Highest fire index per attack, at positions 1 to 3; position 0 stays unused because
    // AttackNumber gives 0 for entries that are no attack. The start value of -1 means that no
    // clip fires, and it passes the later comparison even against an empty fire list.
    int maxFire[4] = {-1, -1, -1, -1};
    for (const ClipEvents& c : s.listClip) {
        if (c.fLength < 0) return "clip " + c.strClip + " has a negative length";
        for (const auto& call : c.listCall)
            if (!EngineEvents().contains(call.second) && !kindEvents.contains(call.second))
                return "clip " + c.strClip + " calls an unknown method " + call.second;
        for (const auto& [time, name, arg] : c.listCallArg) {
            if (!EngineEvents().contains(name) && !kindEvents.contains(name))
                return "clip " + c.strClip + " calls an unknown method " + name;
            // Only these three methods take a fire index. The argument of ColCheck, such as 30,
            // would otherwise be taken for an index far past the list.
            if (name != "Fire" && name != "Fire_SelectSound" && name != "SetWarning") continue;
            // Matches part of the name, so PRE_ATK01 and ATK01_END count towards attack 1 along
            // with ATK01 itself.
            for (int n = 1; n <= 3; ++n)
                if (c.strClip.find("ATK0" + std::to_string(n)) != std::string::npos)
                    maxFire[n] = std::max(maxFire[n], static_cast<int>(arg));
        }
    }
    for (const auto& [name, list] : lists) {
        if (list->empty()) continue;
        // The engine's general rules come first; the checks below add what depends on the clips
        // and on the kind.
        if (std::string why = qm::ValidatePatternList(*list, 1); !why.empty()) return std::string(name) + ": " + why;
        for (size_t i = 0; i < list->size(); ++i) {
            const EnemyPatternData& e = (*list)[i];
            const int n = AttackNumber(e._ePattern);
            // A clip that calls Fire with 0 needs a list of at least 1: index 0 against size 0 is
            // refused, against size 1 it passes. The tentacle's attacks have a firing type and no
            // fire list, yet pass, since their clips never call Fire and the index stays at -1.
            // The bomb giant is checked whatever the entry's type.
            const bool fires = FiringType(e._ePatternType) || !e._listFireClass.empty() || s.eKind == K::BOMB_GIANT;
            if (n > 0 && fires && maxFire[n] >= static_cast<int>(e._listFireClass.size()))
                return At(name, i, e) + "its clip fires entry " + std::to_string(maxFire[n]) + " past its fire list of " +
                       std::to_string(e._listFireClass.size());
            if (std::string why = ValidateEntry(s, e); !why.empty()) return At(name, i, e) + why;
        }
    }
    // Numbers that belong to the kind as a whole rather than to one pattern entry. Kinds without
    // such numbers fall through to the default.
    switch (s.eKind) {
        case K::GHOST_GIANT:
            if (s.listPatternChance.empty()) return "no list weights";
            if (std::any_of(s.listPatternChance.begin(), s.listPatternChance.end(), [](float w) { return w < 0; }))
                return "a negative list weight";
            break;
        case K::BASALT_GIANT:
            if (s.fBombInterval <= 0) return "the bomb spacing must be above 0 (the line is divided by it)";
            if (s.fBombIntervalTime < 0 || s.fAppearanceDis < 0) return "a negative bomb time or surfacing distance";
            break;
        case K::BERSERKER_GIANT:
        case K::BERSERKER_GIANT2:
            // Each threshold is checked for its range alone; the order of the two is not compared.
            if (s.fFirstFloodHpRatio < 0 || s.fFirstFloodHpRatio > 1 || s.fSecondFloodHpRatio < 0 || s.fSecondFloodHpRatio > 1)
                return "a phase threshold outside 0..1";
            break;
        case K::BUBBLE:
            // The limit itself is allowed: -0.9 passes, anything lower is refused. The spec in the
            // table uses 1.
            if (s.fScaleValue < -0.9f) return "a growth that shrinks the bubble to nothing";
            break;
        case K::BOMB:
            if (s.iDeadBulletNo <= 0) return "no death projectile";
            break;
        case K::GREEN_TOWER:
            if (s.iDifferentiationCount < 0) return "a negative child count";
            // With a count of 0 the child number does not matter and is not checked. A child with
            // the parent's own number is refused, since each death would create new parents
            // without end.
            if (s.iDifferentiationCount > 0 && (s.iDifferentiationNo <= 0 || s.iDifferentiationNo == s.iEnemyNo))
                return "its child must be another enemy number";
            break;
        case K::TRAMPOLIN:
            if (s.fAddJumpDistance < 0) return "a negative extra jump distance";
            break;
        case K::CACTUS_GIANT:
            if (s.iPreAtk02FireCount <= 0) return "the volley count must be above 0 (the series is divided by it)";
            break;
        case K::TNT_GIANT:
            // A delay of 0 is accepted with an empty list, as the sub-part then has no automatic
            // fire.
            if (s.fSubpartFireDelay > 0 && s.listSubpartBulletNo.empty()) return "an automatic sub-part without projectiles";
            break;
        default:
            break;
    }
    return {};
}

namespace {

// Works on a copy, so the base controller stays as loaded for the other kinds that start from it.
// Clips without an edit keep their length and events.
platform::AnimatorController MakeController(const platform::AnimatorController& base, const ElementKindSpec& s) {
    platform::AnimatorController c = base;
    c.name = std::string(ToName(s.eKind));
    // Looked up once; a negative result means the base has no such parameter, and the speed link
    // below is then left out.
    const int speed = c.FindParameter("fAttackSpeed03");
    for (const ClipEvents& edit : s.listClip) {
        const int index = c.FindClip(edit.strClip);
        // An edit for a clip the base does not have is dropped without a message, so a misspelt
        // clip name leaves the base clip's behaviour in place.
        if (index < 0) continue;
        platform::AnimationClip& clip = c.clips[static_cast<size_t>(index)];
        if (edit.fLength > 0) clip.length = edit.fLength;
        // The edit replaces the base events instead of adding to them. Keeping the old ones could
        // fire or end an attack twice.
        clip.events.clear();
        for (const auto& [time, name] : edit.listCall) clip.events.push_back({time, name, {}});
        for (const auto& [time, name, arg] : edit.listCallArg) {
            platform::AnimationEvent e{time, name, {}};
            // Whole numbers are stored as int and the rest as float: 0 and -30 become ints, 0.5
            // stays a float. Fire indices therefore arrive as ints although the spec holds floats.
            if (arg == static_cast<float>(static_cast<int>(arg))) e.args.a = static_cast<int>(arg);
            else e.args.a = arg;
            clip.events.push_back(std::move(e));
        }
        // The two call lists were appended one after the other, so they are not in time order yet:
        // FireClip puts EndAttack at 0.6 ahead of Fire at 0.1. The sort is stable so that calls at
        // the same time keep the order of the spec, with calls without an argument first.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const platform::AnimationEvent& a, const platform::AnimationEvent& b) { return a.time < b.time; });
        if (edit.bSpeedByAttack && speed >= 0 && !c.layers.empty()) {
            // Relies on the state in the first layer having the same name as its clip; where none
            // is found, the playback speed is left alone.
            const int state = c.layers[0].FindState(edit.strClip);
            if (state >= 0) c.layers[0].states[static_cast<size_t>(state)].speedParameter = speed;
        }
    }
    return c;
}

// A special projectile while the registry holds it, else its stand-in (dropped at -1).
void ResolveSpecialFires(ElementKindSpec& s) {
    const qm::BulletDataManager* registry = qm::BulletDataManager::_this.get();
    for (const SpecialFire& sf : s.listSpecialFire) {
        std::vector<EnemyPatternData>* list =
            sf.iList == 0 ? &s.listPattern : sf.iList == 1 ? &s.listPattern2 : &s.listPattern3;
        // A position outside the list or the fire list is passed over, not reported, so a stale
        // index leaves the special number in place.
        if (sf.iEntry < 0 || sf.iEntry >= static_cast<int>(list->size())) continue;
        auto& fires = (*list)[static_cast<size_t>(sf.iEntry)]._listFireClass;
        if (sf.iFire < 0 || sf.iFire >= static_cast<int>(fires.size())) continue;
        if (registry && registry->GetEnemyBulletObj(sf.iSpecialNo)) continue;
        // Erasing moves the later fires of the same entry down by one, so a further special fire
        // in that entry would have to count from the shortened list. The specs above use at most
        // one each.
        if (sf.iStandInNo < 0) fires.erase(fires.begin() + sf.iFire);
        else fires[static_cast<size_t>(sf.iFire)]._iBulletNo = sf.iStandInNo;
    }
}

// Adds the component and the first pattern list, which all kinds share. Returning the concrete
// type lets AddKind set the fields that only that class has.
template <typename Kind>
Kind* Add(platform::GameObject* root, const ElementKindSpec& s) {
    Kind* k = root->AddComponent<Kind>();
    k->_listPattern = s.listPattern;
    return k;
}

// Copies the spec's numbers into the matching component. A new kind needs a case here as well as
// in ToName, plus its rules in the validation if it has numbers that can break it.
qm::Enemy* AddKind(platform::GameObject* root, const ElementKindSpec& s) {
    switch (s.eKind) {
        case K::FIRE: return Add<qm::Enemy_Slime_Fire>(root, s);
        case K::BUBBLE: {
            auto* k = Add<qm::Enemy_Slime_Bubble>(root, s);
            k->_fScaleValue = s.fScaleValue;
            return k;
        }
        case K::BOMB: {
            auto* k = Add<qm::Enemy_Slime_Bomb>(root, s);
            k->_iDeadBulletNo = s.iDeadBulletNo;
            return k;
        }
        case K::GREEN_TOWER: {
            auto* k = Add<qm::Enemy_Slime_Green_Tower>(root, s);
            // Selects the summoning death; the child number and count set next say what is
            // summoned.
            k->_eDeadSpecial = qm::EnemyProjectileType::SUMMON;
            k->_iDifferentiationNo = s.iDifferentiationNo;
            k->_iDifferentiationCount = s.iDifferentiationCount;
            return k;
        }
        case K::QUEEN: return Add<qm::Enemy_Slime_Queen>(root, s);
        case K::TENTACLE: return Add<qm::Enemy_Slime_Tentacle>(root, s);
        case K::TRAMPOLIN: {
            auto* k = Add<qm::Enemy_Slime_Trampolin>(root, s);
            k->_fAddDistanceDashOrDashJump2 = s.fAddJumpDistance;
            return k;
        }
        case K::GHOST_GIANT: {
            auto* k = Add<qm::Enemy_Slime_Ghost_Giant>(root, s);
            k->_listPattern2 = s.listPattern2;
            k->_fPatternChance = s.listPatternChance;
            return k;
        }
        case K::BASALT_GIANT: {
            auto* k = Add<qm::Enemy_Slime_Basalt_Giant>(root, s);
            k->_fAppearanceDis = s.fAppearanceDis;
            k->_fBombInterval = s.fBombInterval;
            k->_fBombIntervalTime = s.fBombIntervalTime;
            return k;
        }
        case K::BERSERKER_GIANT:
        case K::BERSERKER_GIANT2: {
            // The second berserker converts to a pointer to the first, so both share the code that
            // fills in the two further lists and the thresholds.
            qm::Enemy_Slime_Berserker_Giant* k = s.eKind == K::BERSERKER_GIANT
                                                     ? Add<qm::Enemy_Slime_Berserker_Giant>(root, s)
                                                     : Add<qm::Enemy_Slime_Berserker_Giant2>(root, s);
            k->_listPattern2 = s.listPattern2;
            k->_listPattern3 = s.listPattern3;
            k->_fFirstFloodHpRatio = s.fFirstFloodHpRatio;
            k->_fSecondFloodHpRatio = s.fSecondFloodHpRatio;
            return k;
        }
        case K::TESLA_GIANT: {
            auto* k = Add<qm::Enemy_Slime_Tesla_Giant>(root, s);
            k->_goTeleportPosEffect = kTeleportPos;
            k->_goTeleportEffectStart = kTeleportStart;
            k->_goTeleportEffectEnd = kTeleportEnd;
            return k;
        }
        case K::TNT_GIANT: return Add<qm::Enemy_Slime_TNT_Giant>(root, s);
        case K::CACTUS_GIANT: {
            auto* k = Add<qm::Enemy_Slime_Cactus_Giant>(root, s);
            k->_iPreAtk02FireCount = s.iPreAtk02FireCount;
            return k;
        }
        case K::BOMB_GIANT: return Add<qm::Enemy_Slime_Bomb_Giant>(root, s);
        case K::BARRICADE_GIANT: return Add<qm::Enemy_Slime_Barricade_Giant>(root, s);
        case K::ROCKET_GIANT: return Add<qm::Enemy_Slime_Rocket_Giant>(root, s);
    }
    // Reached only by a value outside the enum, as each kind returns from its own case.
    return nullptr;
}

// Takes the spec by value because ResolveSpecialFires rewrites it. The template's stored copy
// keeps the special numbers, so the next build can decide afresh.
platform::GameObject* BuildElementKind(platform::World& w, platform::Transform* parent, ElementKindSpec s,
                                       const std::string& controller) {
    // Lives until the function returns, so the child objects made below fall within the same scope
    // as the root.
    platform::World::BuildScope scope(w);
    ResolveSpecialFires(s);
    DummySpec body;
    body.iEnemyNo = s.iEnemyNo;
    // Plain slimes keep the body defaults; giants get scale 2 and hit radius 1.
    if (s.bGiant) {
        body.fScale = 2;
        body.fHitRadius = 1;
    }
    platform::GameObject* root =
        BuildEnemy(w, parent, body, controller, [&s](platform::GameObject* go) { return AddKind(go, s); });
    auto* enemy = root->GetComponent<qm::Enemy>();
    enemy->_fTextY = s.fTextY;

    // The extra parts below hang on the component found on the root, and each kind without them
    // skips both blocks.
    if (auto* tentacle = root->GetComponent<qm::Enemy_Slime_Tentacle>()) {
        // The chase hitbox, hidden outside the third attack.
        platform::GameObject* go = w.CreateObject("ChaseBodyCol", root->transform());
        go->SetTag("Enemy");
        auto* col = go->AddComponent<platform::SphereCollider>();
        col->SetIsTrigger(true);
        col->SetRadius(0.9f);
        // The relay sits on the child with the collider and is handed to the tentacle, which
        // reaches the hitbox through it. The collider is a trigger, so it reports overlaps without
        // pushing anything.
        auto* relay = go->AddComponent<qm::EnemyBody>();
        relay->_col = col;
        tentacle->_body = relay;
    }
    if (auto* tnt = root->GetComponent<qm::Enemy_Slime_TNT_Giant>()) {
        // Two bomb props on its back that nothing operates.
        for (int i = 0; i < 2; ++i) {
            platform::GameObject* bomb = w.CreateObject("Bomb_" + std::to_string(i), root->transform());
            bomb->transform()->SetLocalPosition({i == 0 ? -0.5f : 0.5f, 1.6f, -0.4f});
            bomb->SetActive(false);
        }
        // The muzzle is an object of its own, above and slightly behind the root's origin, and the
        // sub-part gets its transform. Moving the sub-part object does not move this point, as
        // both are children of the root.
        platform::GameObject* point = w.CreateObject("SubpartPoint", root->transform());
        point->transform()->SetLocalPosition({0, 1.8f, -0.2f});
        platform::GameObject* go = w.CreateObject("Subpart", root->transform());
        auto* part = go->AddComponent<qm::Enemy_Slime_Subpart>();
        for (int no : s.listSubpartBulletNo) part->_listBulletObj.push_back(EnemyBulletTemplateName(no));
        part->_fFireDelayTime = s.fSubpartFireDelay;
        part->_transParent = point->transform();
        tnt->_listSubpart.push_back(part);
    }
    return root;
}

}  // namespace

// Returns false and registers nothing when the spec is refused. On success nothing is built yet;
// the callback does that work whenever the template is used.
bool RegisterElementKind(platform::World& world, const ElementKindSpec& spec) {
    const std::string name = EnemyTemplateName(spec.iEnemyNo);
    if (std::string why = ValidateElementKind(spec); !why.empty()) {
        platform::LogError("enemy template {} ({}) refused: {}", name, ToName(spec.eKind), why);
        return false;
    }
    // The controller is made at the first build, when the packaged clips can be read.
    const std::string controller = "Animation/" + std::string(ToName(spec.eKind));
    // Shared through a pointer so that copies of the callback see the same flag. It is set before
    // the load, so a missing base controller is logged once and not retried; the enemy is still
    // built, with a controller name that was not registered here.
    auto made = std::make_shared<bool>(false);
    // Captures the spec and the controller name by value, as the callback outlives this call and
    // its arguments.
    world.RegisterTemplate(name, [spec, controller, made](platform::World& w, platform::Transform* parent) {
        if (!*made) {
            *made = true;
            auto& library = w.Get<platform::AnimatorControllerLibrary>();
            if (auto base = library.Load(kBaseController)) library.Register(controller, MakeController(*base, spec));
            else platform::LogError("enemy template {}: no base controller {}", EnemyTemplateName(spec.iEnemyNo), kBaseController);
        }
        return BuildElementKind(w, parent, spec, controller);
    });
    return true;
}

// Registers the table in order and returns the numbers that succeeded, so the caller can tell
// which ones still need another template.
std::vector<int> RegisterElementGiantKinds(platform::World& world) {
    std::vector<int> taken;
    for (const ElementKindSpec& spec : ElementKindSpecs()) {
        // A refused kind is logged and left to the plain slime, so its rooms still play.
        if (RegisterElementKind(world, spec)) taken.push_back(spec.iEnemyNo);
    }
    // The effects are registered even if the tesla giant was refused. Capturing the bare pointer
    // is fine because it points to a string literal, which lasts as long as the program.
    for (const char* effect : {kTeleportPos, kTeleportStart, kTeleportEnd})
        world.RegisterTemplate(effect, [effect](platform::World& w, platform::Transform* parent) {
            return BuildEffect(w, parent, effect, 0);
        });
    return taken;
}

}  // namespace content::enemies
