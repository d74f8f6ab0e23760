/*
 * Turns enemy numbers into templates in three stages: a spec is made for the number, checked for
 * the values and fire entries its kind needs, and captured in a builder that adds the kind's
 * component and copies the spec into it. Wards follow the same stages from a fixed list. Specs
 * depend on which projectile templates the world already has, so projectile content has to be
 * registered before RegisterAuraCasterKinds for the special projectiles to be chosen. A refused
 * spec is logged and gets no template. AddAuraCasterBullets is a separate step that needs a live
 * projectile registry.
 */
#include "content/enemies/AuraCasterKinds.hpp"

#include <algorithm>

#include "battle/BulletDataManager.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_Object_AuraWard.hpp"
#include "enemies/Enemy_Slime_Aura.hpp"
#include "enemies/Enemy_Slime_Aura_Giant.hpp"
#include "enemies/Enemy_Slime_Brick.hpp"
#include "enemies/Enemy_Slime_Bumblebee.hpp"
#include "enemies/Enemy_Slime_Laser.hpp"
#include "enemies/Enemy_Slime_Laser_Giant2.hpp"
#include "enemies/Enemy_Slime_Megaphone_Giant.hpp"
#include "enemies/Enemy_Slime_Orb.hpp"
#include "enemies/Enemy_Slime_Orb_Giant.hpp"
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"
#include "enemies/Enemy_Slime_Pink_Giant.hpp"
#include "enemies/Enemy_Slime_Sand_Giant.hpp"
#include "enemies/Enemy_Slime_Shaman_Giant.hpp"
#include "enemies/Enemy_Slime_Spin.hpp"
#include "enemies/Enemy_Slime_Spin_Giant.hpp"
#include "enemies/Enemy_Slime_Stone.hpp"
#include "enemies/Enemy_Slime_Tar_Giant.hpp"
#include "enemies/Enemy_Slime_Totem.hpp"
#include "enemies/Enemy_Slime_Totem_Giant.hpp"
#include "enemies/Enemy_Slime_Tower_Giant.hpp"
#include "enemies/Enemy_Slime_Turret.hpp"
#include "enemies/Enemy_Slime_Zombie.hpp"
#include "enemies/Enemy_Slime_Zombie_Giant.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshObstacle.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace content::enemies {

using qm::EnemyPattern;
using qm::EnemyPatternData;
using qm::EnemyPatternType;
using qm::FireClass;
using qm::SoundNameFX;
using K = AuraCasterKind;
using P = EnemyPattern;
using T = EnemyPatternType;

namespace {

// Generic projectiles: 1 straight with an aim line, 2 lobbed with a ground marker, 3 homing,
// 7 slow straight with an aim line.
constexpr int kStraight = 1, kLobbed = 2, kHoming = 3, kSlow = 7;
// Used both in the ward specs and in the aura giant's ward list, which have to agree.
constexpr int kAttackWardNo = 9001, kBuffWardNo = 9002;
// The same names register the ward templates and tell the aura giant which ones to use, so both
// sides take them from here.
const char* const kAttackWard = "Enemy_AuraWard_Attack";
const char* const kBuffWard = "Enemy_AuraWard_Buff";

// What a position in the values means depends on the kind and the type: [1] is the length in a
// spin slime's DASH and the sweep angle in the laser slime's ATK03. ValidateAuraCasterSpec holds
// the layouts that are checked.
EnemyPatternData Entry(P p, T t, std::vector<float> values = {}, std::vector<FireClass> fire = {},
                       std::vector<SoundNameFX> sounds = {}) {
    EnemyPatternData e;
    e._ePattern = p;
    e._ePatternType = t;
    e._listValue = std::move(values);
    e._listFireClass = std::move(fire);
    e._listSoundName = std::move(sounds);
    return e;
}

// Count and angle describe a fan: Shot(kStraight, 3, 40) is 3 shots over 40 degrees, and an angle
// of 360 makes a ring. With only a number given, all three stay 0.
FireClass Shot(int no, int count = 0, float angle = 0, float start = 0) {
    FireClass f;
    f._iBulletNo = no;
    f._iBulletCount = count;
    f._fFireAngle = angle;
    f._fFireAngle_Start = start;
    return f;
}

// Works on its own copy, so it can wrap an Entry in place. The weight is not set here but read
// from the entry's values at [0]; the aura giant's three attacks have 0.3, 0.4 and 0.3, which add
// up to 1.
EnemyPatternData Random(EnemyPatternData e) {
    e._bRandomPattern = true;
    return e;
}

bool IsAttack(P p) {
    return p == P::ATK01 || p == P::ATK02 || p == P::ATK03;
}

int Pick(const platform::World& w, int special, int standIn) {
    return w.HasTemplate(EnemyBulletTemplateName(special)) ? special : standIn;
}

// A missing value reads as 0 instead of running past the end. Registered specs have passed the
// length checks, so this matters for a spec handed straight to the builder.
float At(const std::vector<float>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0f;
}

}  // namespace

// Templates are registered in this order, and the numbers are reported back in it. A number added
// here also needs a case in MakeAuraCasterSpec, or its spec has no name and is refused.
const std::vector<int>& AuraCasterNumbers() {
    static const std::vector<int> numbers{1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1020, 2001,
                                          2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012};
    return numbers;
}

const std::vector<AuraWardSpec>& AuraWardSpecs() {
    // The attack ward's values are [interval, turn, shots]: an interval of 2, a turn of 15 and 6
    // shots, which 360 / 6 sets 60 degrees apart. The buff ward has only its ratio, 0.3, and no
    // projectile, so its projectile name is empty.
    static const std::vector<AuraWardSpec> wards{
        {kAttackWard, kAttackWardNo, 0, {2, 15, 6}, EnemyBulletTemplateName(kSlow), 0.03f, 1},
        {kBuffWard, kBuffWardNo, 1, {0.3f}, "", 0.03f, 1},
    };
    return wards;
}

// The world is asked only which projectile templates exist. A number without a case comes back
// with an empty name, which the validator takes as an unknown kind.
AuraCasterSpec MakeAuraCasterSpec(int no, const platform::World& w) {
    AuraCasterSpec s;
    s.body.iEnemyNo = no;
    // Numbers from 2001 up are the giants: doubled in scale, with a hit radius of 1 and their text
    // raised to 5. Smaller numbers keep the spec's defaults.
    if (no >= 2001) {
        s.body.fScale = 2;
        s.body.fHitRadius = 1;
        s.fTextY = 5;
    }
    // The default controller; 1005, 1006 and 2005 keep it, and the other cases put their own in
    // its place.
    s.strController = "Animation/Enemy_Slime";
    // Entries shared by several cases. The lists take copies, so a case can alter its own without
    // touching the others.
    const EnemyPatternData idle = Entry(P::IDLE, T::NONE);
    const EnemyPatternData patrol = Entry(P::PATROL, T::ALWAYS);
    const EnemyPatternData straight = Entry(P::PATROL, T::STRAIGHT);
    const EnemyPatternData wander = Entry(P::MOVE, T::RANDOM_MOVE);
    switch (no) {
        case 1004:
            s.eKind = K::SPIN;
            s.strName = "Enemy_Slime_Spin";
            s.strController = "Animation/Enemy_Slime_Spin";
            // For this dash [1] is the length, 12, and [2] the steering factor, 0.06; the
            // validator refuses a shorter list.
            s.listPattern = {patrol, Entry(P::ATK01, T::DASH, {0, 12, 0.06f}), idle};
            break;
        case 1005:
            s.eKind = K::BUMBLEBEE;
            s.strName = "Enemy_Slime_Bumblebee";
            // [1] is the extra distance of the dash-jump, 2.5.
            s.listPattern = {patrol, Entry(P::ATK01, T::DASH_JUMP, {0, 2.5f}), idle};
            break;
        case 1006:
            s.eKind = K::ZOMBIE;
            s.strName = "Enemy_Slime_Zombie";
            s.listPattern = {patrol, Entry(P::ATK01, T::DASH, {0}), idle};
            break;
        case 1007:
            s.eKind = K::STONE;
            s.strName = "Enemy_Slime_Stone";
            s.strController = "Animation/Enemy_Slime_Stone";
            // iFireEvents is left alone in this case: at 1 the validator would refuse ATK01, a
            // dash with an empty fire list.
            s.listPattern = {patrol, Entry(P::ATK01, T::DASH, {0}), wander,
                             Entry(P::ATK02, T::FIRE, {}, {Shot(kStraight, 3, 40)}), idle};
            break;
        case 1008:
            s.eKind = K::BRICK;
            s.strName = "Enemy_Slime_Brick";
            s.strController = "Animation/Enemy_Slime_Brick";
            s.listPattern = {straight, Entry(P::ATK01, T::FIRE, {}, {Shot(Pick(w, kBulletBrick, kStraight))}),
                             wander, idle};
            break;
        case 1009:
            s.eKind = K::LASER;
            s.strName = "Enemy_Slime_Laser";
            s.strController = "Animation/Enemy_Slime_Laser";
            // ATK03 lays a pair out along the room's axes and sweeps it [1] degrees in [2] seconds
            // toward the player's side (within its 1.6 s clip).
            s.listPattern = {straight, Entry(P::ATK01, T::FIRE, {}, {Shot(Pick(w, kBulletLaser, kStraight), 4, 360)}),
                             wander,
                             Entry(P::ATK02, T::FIRE_ROTATION, {0, 60}, {Shot(Pick(w, kBulletLaser, kStraight), 2, 360)}),
                             wander,
                             Entry(P::ATK03, T::FIRE, {0, 90, 1.2f}, {Shot(Pick(w, kBulletLaser, kStraight), 2, 360)}),
                             idle};
            // Makes the validator demand at least one fire entry from each attack of the list,
            // which all three have.
            s.iFireEvents = 1;
            break;
        case 1010: {
            s.eKind = K::ORB;
            s.strName = "Enemy_Slime_Orb";
            s.strController = "Animation/Enemy_Slime_Orb";
            // A copy of the shared patrol with the orb added, because the validator wants the orb
            // in the first entry's fire list. Changing the shared entry itself would hand the orb
            // to any later use of it.
            EnemyPatternData ring = straight;
            ring._listFireClass = {Shot(kOrbBulletNo)};
            s.listPattern = {
                ring, Entry(P::ATK01, T::FIRE, {2, 1.5f}, {Shot(kOrbBulletNo)}),
                Entry(P::ATK02, T::FIRE, {}, {Shot(kOrbBulletNo)}, {SoundNameFX::fx_slime_shoot}), idle};
            // In order: the upper and the lower HP band, then the orb counts of the first, second
            // and third band. The counts grow as HP falls, here 4, 6 and 8, and the lower band
            // must not lie above the upper.
            s.listParam = {0.7f, 0.35f, 4, 6, 8};
            s.iFireEvents = 1;
            break;
        }
        case 2009:
            // The orb giant fires its own projectiles through the engine: the twin emitter, the
            // ring laid around the player and a fan of big orbs. (The orb slime's kind could not:
            // it launches nothing but its circling orbs.)
            s.eKind = K::ORB_GIANT;
            // Names both components the builder adds for this kind: the general engine and the orb
            // giant's own part beside it.
            s.strName = "Enemy_Slime_Pattern_Gather (Enemy_Slime_Orb_Giant)";
            s.strController = "Animation/Enemy_Slime_Fire";
            s.listPattern = {straight,
                             Entry(P::ATK01, T::FIRE, {}, {Shot(Pick(w, kOrbEmitterNo, kHoming))},
                                   {SoundNameFX::fx_slime_shoot}),
                             wander,
                             Entry(P::ATK02, T::FIRE, {}, {Shot(Pick(w, kOrbTrapRingNo, kLobbed))},
                                   {SoundNameFX::fx_slime_shoot}),
                             idle,
                             Entry(P::ATK03, T::FIRE, {}, {Shot(Pick(w, kOrbPlainNo, kStraight), 5, 60)},
                                   {SoundNameFX::fx_slime_shoot}),
                             idle};
            s.iFireEvents = 1;
            break;
        case 1011:
            s.eKind = K::TOTEM;
            s.strName = "Enemy_Slime_Totem";
            s.strController = "Animation/Enemy_Slime_Totem";
            // [0] is the time of the hold, 2.5. Without the totem's own projectile the fan of 3 is
            // made of lobbed ones.
            s.listPattern = {idle, Entry(P::ATK01, T::FIRE, {2.5f}, {Shot(Pick(w, kBulletTotem, kLobbed), 3, 60)}),
                             idle};
            break;
        case 1012:
            s.eKind = K::TURRET;
            s.strName = "Enemy_Slime_Turret";
            s.strController = "Animation/Enemy_Slime_Turret";
            // [1] is the warning time before it comes up again, 1.2; the validator refuses a
            // hiding patrol without it.
            s.listPattern = {Entry(P::PATROL, T::HIDE, {4, 1.2f}),
                             Entry(P::ATK01, T::FIRE_ROTATION, {}, {Shot(kSlow)}),
                             Entry(P::ATK02, T::FIRE, {}, {Shot(kStraight, 3, 45)}), idle};
            // Shots per turn: 360 / 6 turns the muzzle 60 degrees between shots.
            s.listParam = {6};
            s.iFireEvents = 1;
            break;
        case 1020:
            s.eKind = K::AURA;
            s.strName = "Enemy_Slime_Aura";
            s.strController = "Animation/Enemy_Slime_Fire";
            s.listPattern = {straight, Entry(P::ATK01, T::FIRE, {}, {Shot(kStraight, 3, 45)}), wander, idle};
            // Goes to the aura component as its attack ratio.
            s.listParam = {0.2f};
            s.iFireEvents = 1;
            break;
        case 2001:
            s.eKind = K::MEGAPHONE_GIANT;
            s.strName = "Enemy_Slime_Megaphone_Giant";
            s.strController = "Animation/Enemy_Slime_Fire";
            // ATK03 is a jump without a fire entry, so iFireEvents cannot be raised to 1 for this
            // giant.
            s.listPattern = {straight, Entry(P::ATK01, T::FIRE, {}, {Shot(kStraight, 7, 120)}),
                             Entry(P::ATK02, T::FIRE, {}, {Shot(kSlow, 12, 360)}), Entry(P::ATK03, T::JUMP),
                             idle};
            break;
        case 2002:
            s.eKind = K::SAND_GIANT;
            s.strName = "Enemy_Slime_Sand_Giant";
            s.strController = "Animation/Enemy_Slime_Burrow";
            s.listPattern = {Entry(P::PATROL, T::HIDE, {5}),
                             Entry(P::ATK01, T::FIRE, {}, {Shot(kLobbed, 3, 60)}), Entry(P::ATK02, T::JUMP),
                             idle};
            break;
        case 2003: {
            s.eKind = K::SPIN_GIANT;
            s.strName = "Enemy_Slime_Spin_Giant";
            s.strController = "Animation/Enemy_Slime_Spin";
            // The plain dash has its length at [1] and its factor at [2]. The firing dash is laid
            // out differently: turn 75 at [1], length 16 at [2] and interval 0.5 at [3], with a
            // ring of 6 slow shots as its fire entry.
            s.listPattern = {patrol, Entry(P::ATK01, T::DASH, {0, 14, 0.05f}),
                             Entry(P::ATK02, T::DASH_FIRE, {0, 75, 16, 0.5f}, {Shot(kSlow, 6, 360)},
                                   {SoundNameFX::fx_slime_spin_dash, SoundNameFX::fx_slime_spin_bullet}),
                             idle};
            break;
        }
        case 2004:
            s.eKind = K::PINK_GIANT;
            s.strName = "Enemy_Slime_Pink_Giant";
            s.strController = "Animation/Enemy_Slime_Pink_Giant";
            s.listPattern = {patrol, Entry(P::ATK01, T::JUMP), Entry(P::ATK02, T::DASH),
                             Entry(P::ATK03, T::FIRE, {}, {Shot(kStraight, 5, 90)}), idle};
            break;
        case 2005: {
            s.eKind = K::TAR_GIANT;
            s.strName = "Enemy_Slime_Tar_Giant";
            // The trail's fire entry is repeated on every entry, idle included, which is why the
            // shared patrol and idle entries are not used here. An entry without it is refused.
            const FireClass tar = Shot(kLobbed);
            s.listPattern = {Entry(P::PATROL, T::ALWAYS, {}, {tar}), Entry(P::ATK01, T::DASH, {0}, {tar}),
                             Entry(P::IDLE, T::NONE, {}, {tar})};
            // The stretch between two pieces of the trail; it has to be above 0.
            s.listParam = {5};
            break;
        }
        case 2006:
            s.eKind = K::ZOMBIE_GIANT;
            s.strName = "Enemy_Slime_Zombie_Giant";
            s.strController = "Animation/Enemy_Slime_Fire";
            // The patrol carries its sounds itself, and the validator refuses this kind's patrol
            // without any.
            s.listPattern = {Entry(P::PATROL, T::ALWAYS, {}, {},
                                   {SoundNameFX::fx_slime_zombie1, SoundNameFX::fx_slime_zombie2}),
                             Entry(P::ATK01, T::DASH, {0}),
                             Entry(P::ATK02, T::FIRE, {}, {Shot(kStraight, 5, 90)}), Entry(P::ATK03, T::JUMP),
                             idle};
            // The number and count of the summons: two of enemy 1006, the zombie slime defined
            // above.
            s.listParam = {1006, 2};
            break;
        case 2007:
            s.eKind = K::AURA_GIANT;
            s.strName = "Enemy_Slime_Aura_Giant";
            s.strController = "Animation/Enemy_Slime_Aura_Giant";
            // [0] group weight, [1] ward distance from the player (ATK01, ATK02) or swing reach (ATK03).
            s.listPattern = {patrol, Random(Entry(P::ATK01, T::FIRE, {0.3f, 6})),
                             Random(Entry(P::ATK02, T::FIRE, {0.4f, 5})),
                             Random(Entry(P::ATK03, T::FIRE, {0.3f, 5, 120})), idle};
            // At most 2 attack wards and 1 buff ward, then the buff ward's delay, 8.
            s.listParam = {2, 1, 8};
            break;
        case 2008:
            s.eKind = K::LASER_GIANT2;
            s.strName = "Enemy_Slime_Laser_Giant2";
            s.strController = "Animation/Enemy_Slime_Laser_Giant2";
            // The big laser is the ring, thrown at the room's centre; its second attack lays out
            // and fires the laser group on its muzzle, its third a fan of three lasers.
            s.listPattern = {straight,
                             Entry(P::ATK01, T::FIRE, {}, {Shot(Pick(w, kGiantLaserRingNo, kSlow))}),
                             Entry(P::ATK02, T::FIRE, {}, {Shot(Pick(w, kGiantLaserNo, kStraight), 1)}),
                             idle,
                             Entry(P::ATK03, T::FIRE, {}, {Shot(Pick(w, kBulletLaser, kStraight), 3, 360)}),
                             idle};
            s.iFireEvents = 1;
            break;
        case 2010:
            s.eKind = K::TOTEM_GIANT;
            s.strName = "Enemy_Slime_Totem_Giant";
            s.strController = "Animation/Enemy_Slime_Totem_Giant";
            s.listPattern = {idle, Entry(P::ATK01, T::FIRE, {}, {Shot(Pick(w, kBulletTotem, kLobbed), 5, 120)}),
                             Entry(P::ATK02, T::FIRE, {0.6f, 5}, {Shot(Pick(w, kBulletTotem, kStraight))}), idle};
            s.iFireEvents = 1;
            break;
        case 2011:
            s.eKind = K::TOWER_GIANT;
            s.strName = "Enemy_Slime_Tower_Giant";
            s.strController = "Animation/Enemy_Slime_Tower_Giant";
            // Each attack lists three fire entries because the kind fires them in an ordered
            // cycle, whose length is taken from the first attack. Dropping an entry from a later
            // attack gets the whole spec refused.
            s.listPattern = {
                Entry(P::PATROL, T::HIDE, {6}),
                Entry(P::ATK01, T::FIRE, {}, {Shot(kStraight, 5, 60), Shot(kLobbed), Shot(kHoming)}),
                Entry(P::ATK02, T::FIRE, {}, {Shot(kSlow, 3, 30), Shot(kLobbed, 3, 90), Shot(kHoming)}),
                Entry(P::ATK03, T::FIRE, {}, {Shot(kLobbed, 3, 90), Shot(kStraight), Shot(kSlow)}), idle};
            break;
        case 2012:
            s.eKind = K::SHAMAN_GIANT;
            s.strName = "Enemy_Slime_Shaman_Giant";
            s.strController = "Animation/Enemy_Slime_Shaman_Giant";
            s.listPattern = {straight, Entry(P::ATK01, T::FIRE, {}, {Shot(kLobbed, 5, 360)}),
                             Entry(P::ATK02, T::FIRE, {}, {Shot(kLobbed, 3, 90)}), idle};
            break;
        // An unknown number keeps the empty name set by default, and the validator turns that into
        // a refusal.
        default:
            break;
    }
    return s;
}

// Returns an empty string for a usable spec and otherwise the first reason found. The general
// checks come first, then each entry against its kind, and last the kind's own values. A new
// position read by a kind needs its length check here, since the component gets the list as it
// stands.
std::string ValidateAuraCasterSpec(const AuraCasterSpec& s) {
    if (s.strName.empty()) return "no kind for enemy " + std::to_string(s.body.iEnemyNo);
    if (s.strController.empty()) return "no animation controller";
    if (std::string why = qm::ValidatePatternList(s.listPattern, s.iFirePoints); !why.empty()) return why;
    const auto& p = s.listParam;
    // Gives the reason for a list that is too short, or an empty string. Extra values are not
    // refused.
    auto needParams = [&](std::size_t n) {
        return p.size() < n ? "needs " + std::to_string(n) + " own values" : std::string();
    };
    for (const EnemyPatternData& e : s.listPattern) {
        const std::string name(qm::ToName(e._ePattern));
        // iFireEvents is a count, so the highest index used is one less: at 1, an attack with an
        // empty list is refused with fire index 0. At 0 the test passes for any list. The cast
        // keeps the comparison between signed numbers.
        if (IsAttack(e._ePattern) && static_cast<int>(e._listFireClass.size()) < s.iFireEvents)
            return "attack " + name + ": fire index " + std::to_string(s.iFireEvents - 1) +
                   " past its fire list";
        const auto& v = e._listValue;
        switch (s.eKind) {
            case K::SPIN:
            case K::SPIN_GIANT:
                // Three values are asked for because the length and the factor sit at [1] and [2],
                // behind a first value.
                if (e._ePatternType == T::DASH && v.size() < 3)
                    return name + ": a steering dash needs [length, factor]";
                if (e._ePatternType == T::DASH_FIRE && (v.size() < 4 || e._listFireClass.empty()))
                    return name + ": a firing dash needs [turn, length, interval] and a fire entry";
                break;
            case K::BUMBLEBEE:
                if (e._ePatternType == T::DASH_JUMP && v.size() < 2)
                    return name + ": a dash-jump needs its extra distance";
                break;
            case K::TAR_GIANT:
                // Tested without regard to the entry's kind, so that patrol, attack and idle alike
                // have the trail's projectile.
                if (e._listFireClass.empty()) return name + ": every entry needs the trail's fire entry";
                break;
            case K::ZOMBIE_GIANT:
                if (e._ePattern == P::PATROL && e._listSoundName.empty())
                    return name + ": a patrol needs its sounds";
                break;
            case K::ORB:
                if (e._ePattern == P::ATK01 && v.size() < 2)
                    return name + ": the widening needs [out, back] times";
                // The first entry is recognised by its address, which works only while the loop
                // takes entries by reference; a copy would not match.
                if (&e == &s.listPattern.front() && e._listFireClass.empty())
                    return "the first entry needs the orb";
                break;
            case K::TOTEM:
                if (e._ePattern == P::ATK01 && (v.empty() || e._listFireClass.empty()))
                    return name + ": the hold needs its time and a shot";
                break;
            case K::TOTEM_GIANT:
                // The length test stands before v[1] is read. A burst of 5 passes, one of 0 is
                // refused.
                if (e._ePattern == P::ATK02 && (v.size() < 2 || v[1] < 1 || e._listFireClass.empty()))
                    return name + ": the burst needs [interval, shots >= 1] and a shot";
                break;
            case K::TURRET:
                if (e._ePattern == P::PATROL && e._ePatternType == T::HIDE && v.size() < 2)
                    return name + ": the resurfacing needs its warning time";
                break;
            case K::AURA_GIANT:
                // Every attack needs two values, and ATK03 a third for its swing angle, so an
                // ATK03 with only [weight, reach] passes this line and is refused by the next.
                if (IsAttack(e._ePattern) && v.size() < 2) return name + ": needs [weight, distance]";
                if (e._ePattern == P::ATK03 && v.size() < 3)
                    return name + ": the swing needs [weight, reach, angle]";
                break;
            case K::SHAMAN_GIANT:
                if (IsAttack(e._ePattern) && e._listFireClass.empty())
                    return name + ": the meteors need a fire entry";
                break;
            case K::LASER:
                if (e._ePatternType == T::FIRE_ROTATION && v.size() < 2)
                    return name + ": the turning fire needs its speed";
                // The sweep covers [1] degrees in [2] seconds, 90 in 1.2 for enemy 1009, or 75
                // degrees a second; a time of 0 would leave no such rate.
                if (e._ePattern == P::ATK03 && (v.size() < 3 || v[2] <= 0))
                    return name + ": the sweep needs [angle, time > 0]";
                break;
            default:
                break;
        }
    }
    // Values that belong to the enemy as a whole are checked once, after its entries. Kinds not
    // named here use none that need a check.
    switch (s.eKind) {
        case K::AURA:
            return needParams(1);
        case K::AURA_GIANT:
            if (std::string why = needParams(3); !why.empty()) return why;
            break;
        case K::TAR_GIANT:
            // The empty test comes first, since p[0] may be read only when there is one.
            if (p.empty() || p[0] <= 0) return "the trail stretch must be above 0";
            break;
        case K::ZOMBIE_GIANT:
            return needParams(2);
        case K::ORB:
            // The length has to be settled before the two bands are compared. Equal bands pass the
            // comparison.
            if (std::string why = needParams(5); !why.empty()) return why;
            if (p[1] > p[0]) return "the lower HP band lies above the upper";
            break;
        case K::TURRET:
            // 360 / N turns the muzzle between shots.
            if (p.empty() || p[0] < 1) return "the shots per turn must be at least 1";
            break;
        case K::TOWER_GIANT: {
            // The ordered-fire cycle covers the first attack's entries; every attack must have them.
            std::size_t cycle = 0;
            // The first attack with fire entries sets the cycle, and later attacks may list more
            // but not fewer. Enemy 2011 has a cycle of 3, so an attack with 2 entries would be
            // refused. With no fire entries on any attack the cycle stays 0, which is refused
            // after the loop.
            for (const EnemyPatternData& e : s.listPattern)
                if (IsAttack(e._ePattern)) {
                    if (cycle == 0) cycle = e._listFireClass.size();
                    if (e._listFireClass.size() < cycle)
                        return "attack " + std::string(qm::ToName(e._ePattern)) +
                               ": fire list shorter than its cycle of " + std::to_string(cycle);
                }
            if (cycle == 0) return "no ordered fire entries";
            break;
        }
        default:
            break;
    }
    return {};
}

// Type 0 is the attack ward; any other type is checked as a buff ward, which needs only one value.
// An empty result means the ward can be registered.
std::string ValidateAuraWardSpec(const AuraWardSpec& w) {
    if (w.fHpRatio <= 0) return "a ward needs HP";
    if (w.iType == 0) {
        if (w.listValue.size() < 3) return "an attack ward needs [interval, turn, shots]";
        if (w.listValue[2] < 1) return "an attack ward's volley needs at least one shot";  // 360 / shots
        if (w.strBullet.empty()) return "an attack ward needs its projectile";
    } else if (w.listValue.empty()) {
        return "a buff ward needs its ratio";
    }
    return {};
}

// The shared builder makes the enemy's body and calls the lambda to get the component that drives
// it. The lambda adds the kind's component, fills in what only that kind has, and hands it back as
// the base type. It borrows the world and the spec by reference, so it must not be kept beyond
// this call. The spec is not checked again here.
platform::GameObject* BuildAuraCaster(platform::World& w, platform::Transform* parent,
                                      const AuraCasterSpec& s) {
    platform::GameObject* root =
        BuildEnemy(w, parent, s.body, s.strController, [&](platform::GameObject* go) -> qm::Enemy* {
            platform::World::BuildScope scope(w);
            // Adds an empty child half a unit up and the given distance ahead of the enemy, and
            // returns its transform for the kind to hold as a check point.
            auto probe = [&](const char* name, float ahead) {
                platform::GameObject* p = w.CreateObject(name, go->transform());
                p->transform()->SetLocalPosition({0, 0.5f, ahead});
                return p->transform();
            };
            // While enabled, a carving obstacle cuts its box out of the walkable floor. It is
            // added disabled, so a new enemy does not cut away the floor it stands on.
            auto obstacle = [&] {
                auto* obs = go->AddComponent<platform::NavMeshObstacle>();
                obs->SetShape(platform::NavMeshObstacleShape::Box);
                obs->SetSize({1.4f, 1, 1.4f});
                obs->SetCarving(true);
                obs->SetEnabled(false);
                return obs;
            };
            const auto& p = s.listParam;
            // Each case has to set this, because the shared fields are written through it right
            // after the switch.
            qm::Enemy_Slime_Pattern_Gather* slime = nullptr;
            switch (s.eKind) {
                case K::AURA: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Aura>();
                    // At reads the spec's own values by position, in the order in which
                    // MakeAuraCasterSpec lists them; the two have to change together.
                    k->_fAttackRatio = At(p, 0);
                    slime = k;
                    break;
                }
                case K::AURA_GIANT: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Aura_Giant>();
                    // Attack ward first, buff ward second, each as the template to create and the
                    // enemy number it goes by. Both must match AuraWardSpecs, which registers
                    // those templates.
                    k->_ward = {qm::Enemy_Slime_Aura_Giant::WardPref{kAttackWard, kAttackWardNo},
                                qm::Enemy_Slime_Aura_Giant::WardPref{kBuffWard, kBuffWardNo}};
                    // Counts are kept as floats in the spec, and the cast cuts off any fraction.
                    k->_iAttackWardMaxCount = static_cast<int>(At(p, 0));
                    k->_iBuffWardMaxCount = static_cast<int>(At(p, 1));
                    k->_fBuffWardDelay = At(p, 2);
                    slime = k;
                    break;
                }
                case K::MEGAPHONE_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Megaphone_Giant>();
                    break;
                case K::SAND_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Sand_Giant>();
                    break;
                case K::SPIN:
                    slime = go->AddComponent<qm::Enemy_Slime_Spin>();
                    break;
                case K::SPIN_GIANT: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Spin_Giant>();
                    // The giants' check points lie 1.2 ahead, the brick slime's 0.8.
                    k->_transCheckNavi = probe("CheckNavi", 1.2f);
                    slime = k;
                    break;
                }
                case K::BUMBLEBEE:
                    slime = go->AddComponent<qm::Enemy_Slime_Bumblebee>();
                    break;
                case K::PINK_GIANT: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Pink_Giant>();
                    k->_transNavCheck = probe("NavCheck", 1.2f);
                    slime = k;
                    break;
                }
                case K::TAR_GIANT: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Tar_Giant>();
                    k->_fCreateGroundDis = At(p, 0);
                    slime = k;
                    break;
                }
                case K::ZOMBIE:
                    slime = go->AddComponent<qm::Enemy_Slime_Zombie>();
                    break;
                case K::ZOMBIE_GIANT: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Zombie_Giant>();
                    // Enemy numbers are small enough for a float to hold exactly, so 1006 comes
                    // back as 1006.
                    k->_iSummonsNo = static_cast<int>(At(p, 0));
                    k->_iSummonsCount = static_cast<int>(At(p, 1));
                    slime = k;
                    break;
                }
                case K::STONE: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Stone>();
                    // Only the stone and the brick slime get an obstacle.
                    k->_navObs = obstacle();
                    slime = k;
                    break;
                }
                case K::BRICK: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Brick>();
                    k->_transCheckNavi = probe("CheckNavi", 0.8f);
                    k->_navObs = obstacle();
                    slime = k;
                    break;
                }
                case K::LASER:
                    slime = go->AddComponent<qm::Enemy_Slime_Laser>();
                    break;
                case K::LASER_GIANT2:
                    slime = go->AddComponent<qm::Enemy_Slime_Laser_Giant2>();
                    break;
                case K::ORB: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Orb>();
                    // Follows the order of listParam: two HP bands, then three orb counts.
                    k->_fFirstHpPercent = At(p, 0);
                    k->_fSecondHpPercent = At(p, 1);
                    k->_iFirstHpOrbCount = static_cast<int>(At(p, 2));
                    k->_iSecondHpOrbCount = static_cast<int>(At(p, 3));
                    k->_iThirdHpOrbCount = static_cast<int>(At(p, 4));
                    slime = k;
                    break;
                }
                // The only kind with two components. The general engine is the one returned, so
                // the pattern list, text height and sounds below go to it; the orb giant's part is
                // added without values from the spec.
                case K::ORB_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Pattern_Gather>();
                    go->AddComponent<qm::Enemy_Slime_Orb_Giant>();
                    break;
                case K::TOTEM:
                    slime = go->AddComponent<qm::Enemy_Slime_Totem>();
                    break;
                case K::TOTEM_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Totem_Giant>();
                    break;
                case K::TURRET: {
                    auto* k = go->AddComponent<qm::Enemy_Slime_Turret>();
                    k->_iPreAtk01FireCount = static_cast<int>(At(p, 0));
                    slime = k;
                    break;
                }
                case K::TOWER_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Tower_Giant>();
                    break;
                case K::SHAMAN_GIANT:
                    slime = go->AddComponent<qm::Enemy_Slime_Shaman_Giant>();
                    break;
            }
            // The fields common to every kind are set last and in one place, so a new case needs
            // only its own. The pattern list is copied, which gives each enemy a list apart from
            // the spec.
            slime->_listPattern = s.listPattern;
            slime->_fTextY = s.fTextY;
            slime->_genSound = s.genSound;
            slime->_deathSound = s.deathSound;
            return slime;
        });
    return root;
}

// Wards use the same shared builder as the slimes, with their own hit radius of 0.8 and a ward
// component in place of a slime engine.
platform::GameObject* BuildAuraWard(platform::World& w, platform::Transform* parent, const AuraWardSpec& s) {
    DummySpec body;
    body.iEnemyNo = s.iEnemyNo;
    body.fHitRadius = 0.8f;
    platform::GameObject* root =
        BuildEnemy(w, parent, body, "Animation/Enemy_AuraWard", [&](platform::GameObject* go) -> qm::Enemy* {
            platform::World::BuildScope scope(w);
            auto* ward = go->AddComponent<qm::Enemy_Object_AuraWard>();
            ward->_iType = s.iType;
            ward->_listValue = s.listValue;
            ward->_bullet = s.strBullet;
            ward->_fHpRatio = s.fHpRatio;
            ward->_fDestroyDelayTime = s.fDestroyDelay;
            // Only an attack ward gets a fire sound; for other types the name stays empty.
            ward->_strFireSound = s.iType == 0 ? std::string(qm::ToString(SoundNameFX::fx_slime_shoot)) : "";
            ward->_fTextY = 2.5f;
            ward->_deathSound = SoundNameFX::fx_slime_aura_off;
            ward->_goModel = w.CreateObject("Model", go->transform());
            platform::GameObject* dead = w.CreateObject("DeadEffect", go->transform());
            // The death effect is built with the ward but starts inactive, beside the model that
            // shows from the start.
            dead->SetActive(false);
            ward->_goDeadEffect = dead;
            return ward;
        });
    // The builder is not told the template's name, so the object is renamed once it exists.
    root->SetName(s.strTemplate);
    return root;
}

namespace {

// The orb reuses the general projectile fields for its circling. At 120 degrees per second it goes
// round once in 3 seconds, 2.5 away from its centre.
EnemyBulletSpec OrbSpec() {
    EnemyBulletSpec s;
    s.iBulletNo = kOrbBulletNo;
    s.data._fBulletSpeed = 120;  // degrees per second while circling
    s.data._fDisableDis = 2.5f;  // circling radius
    s.fObjDisableTime = -1;
    s.fRadius = 0.4f;
    return s;
}

// Put together by hand because the orb has its own component. Number, data and radius all come
// from OrbSpec, and the object takes the name made from its number, the one it is registered
// under.
platform::GameObject* BuildOrb(platform::World& w, platform::Transform* parent) {
    platform::World::BuildScope scope(w);
    const EnemyBulletSpec s = OrbSpec();
    platform::GameObject* root = w.CreateObject(EnemyBulletTemplateName(s.iBulletNo), parent);
    auto* orb = root->AddComponent<qm::Bullet_Slime_Orb>();
    orb->_iBulletNo = s.iBulletNo;
    orb->_bulletData = s.data;
    orb->_fObjDisableTime = s.fObjDisableTime;
    orb->_goShape = w.CreateObject("Shape", root->transform());
    auto* col = root->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(s.fRadius);
    return root;
}

}  // namespace

// Has to run after the projectile content is registered: a template already there is kept for the
// orb, and the specs below choose their projectiles by what exists now. Returns the enemy numbers
// this file owns.
std::vector<int> RegisterAuraCasterKinds(platform::World& world) {
    // The orb template, unless the projectile content already provides one.
    if (!world.HasTemplate(EnemyBulletTemplateName(kOrbBulletNo)))
        world.RegisterTemplate(
            EnemyBulletTemplateName(kOrbBulletNo),
            [](platform::World& w, platform::Transform* parent) { return BuildOrb(w, parent); });
    for (const AuraWardSpec& ward : AuraWardSpecs()) {
        // A ward that fails its check is logged and left out, and the loop goes on with the next
        // one.
        if (std::string why = ValidateAuraWardSpec(ward); !why.empty()) {
            platform::LogError("ward template {} refused: {}", ward.strTemplate, why);
            continue;
        }
        // The lambda keeps its own copy of the ward's spec, so it does not depend on the loop
        // variable when it is called later.
        world.RegisterTemplate(ward.strTemplate, [ward](platform::World& w, platform::Transform* parent) {
            return BuildAuraWard(w, parent, ward);
        });
    }
    std::vector<int> taken;
    for (int no : AuraCasterNumbers()) {
        const AuraCasterSpec spec = MakeAuraCasterSpec(no, world);
        const std::string name = EnemyTemplateName(no);
        // Taken even when refused: a number this file owns never falls back to a plain slime.
        taken.push_back(no);
        if (std::string why = ValidateAuraCasterSpec(spec); !why.empty()) {
            platform::LogError("enemy template {} ({}) refused: {}", name, spec.strName, why);
            continue;
        }
        // The spec is local to this pass of the loop while the builder lives on in the world, so
        // it is captured by copy; a reference would dangle.
        world.RegisterTemplate(name, [spec](platform::World& w, platform::Transform* parent) {
            return BuildAuraCaster(w, parent, spec);
        });
    }
    return taken;
}

// Lists the orb with the projectile registry so that it can be found by number. It needs a
// registry that already exists, taken from the shared instance or else searched for in the world,
// and does nothing without one.
void AddAuraCasterBullets(platform::World& world) {
    qm::BulletDataManager* registry = qm::BulletDataManager::_this
                                          ? qm::BulletDataManager::_this.get()
                                          : world.FindObjectOfType<qm::BulletDataManager>(true);
    if (!registry) return;
    const std::string orb = EnemyBulletTemplateName(kOrbBulletNo);
    // Keeps a second call, or a registry that already lists the orb, from getting a duplicate row.
    const bool listed = std::any_of(registry->_listEnemyBullet.begin(), registry->_listEnemyBullet.end(),
                                    [](const auto& row) { return row._iBulletNo == kOrbBulletNo; });
    // The row names a template, so it is added only when that template is registered.
    if (!listed && world.HasTemplate(orb)) registry->_listEnemyBullet.push_back({kOrbBulletNo, orb});
}

}  // namespace content::enemies
