/*
 * Decides how each slime number behaves and builds the enemy that acts it out. The number picks a
 * kind, the kind is expanded into a pattern list and an animation controller, and the result is
 * checked before it is used to build anything. The list has the same shape for each kind: a
 * patrol, one attack, then a pause or a random move. The count of fire events serves the check
 * alone and is not passed to the built enemy.
 */
#include "content/enemies/SlimeTemplates.hpp"

#include <map>

#include "content/enemies/EnemyTemplates.hpp"
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"
#include "platform/core/GameObject.hpp"

namespace content::enemies {

using qm::EnemyPattern;
using qm::EnemyPatternData;
using qm::EnemyPatternType;

namespace {

// Leaves the fire list untouched, so a shooting attack has to be given its list by the caller.
EnemyPatternData Entry(EnemyPattern p, EnemyPatternType t, std::vector<float> values = {}) {
    EnemyPatternData e;
    e._ePattern = p;
    e._ePatternType = t;
    e._listValue = std::move(values);
    return e;
}

}  // namespace

// The table covers both number ranges that EnemyPrefs lists, 1001 to 1024 and 2001 to 2022. It is
// built once, on the first call.
SlimeKind SlimeKindOf(int no) {
    // From the enemy table: shooters (a projectile speed), melee (a short reach), jumpers (an
    // attack time of a few seconds) and dashers (a dash speed); burrowing shooters move by type 3.
    static const std::map<int, SlimeKind> kinds{
        {1001, SlimeKind::DASH},        {1002, SlimeKind::FIRE},        {1003, SlimeKind::JUMP},
        {1004, SlimeKind::DASH},        {1005, SlimeKind::DASH},        {1006, SlimeKind::MELEE},
        {1007, SlimeKind::DASH},        {1008, SlimeKind::FIRE},        {1009, SlimeKind::JUMP},
        {1010, SlimeKind::JUMP},        {1011, SlimeKind::FIRE_BURROW}, {1012, SlimeKind::DASH},
        {1013, SlimeKind::FIRE},        {1014, SlimeKind::DASH},        {1015, SlimeKind::DASH},
        {1016, SlimeKind::FIRE_BURROW}, {1017, SlimeKind::FIRE},        {1018, SlimeKind::JUMP},
        {1019, SlimeKind::DASH},        {1020, SlimeKind::FIRE},        {1021, SlimeKind::DASH},
        {1022, SlimeKind::FIRE},        {1023, SlimeKind::FIRE},        {1024, SlimeKind::FIRE},
        {2001, SlimeKind::FIRE},        {2002, SlimeKind::FIRE},        {2003, SlimeKind::DASH},
        {2004, SlimeKind::JUMP},        {2005, SlimeKind::DASH},        {2006, SlimeKind::JUMP},
        {2007, SlimeKind::JUMP},        {2008, SlimeKind::JUMP},        {2009, SlimeKind::JUMP},
        {2010, SlimeKind::FIRE_BURROW}, {2011, SlimeKind::FIRE_BURROW}, {2012, SlimeKind::JUMP},
        {2013, SlimeKind::FIRE},        {2014, SlimeKind::JUMP},        {2015, SlimeKind::FIRE},
        {2016, SlimeKind::FIRE},        {2017, SlimeKind::FIRE},        {2018, SlimeKind::FIRE},
        {2019, SlimeKind::FIRE},        {2020, SlimeKind::FIRE},        {2021, SlimeKind::JUMP},
        {2022, SlimeKind::FIRE}};
    const auto it = kinds.find(no);
    // A number outside the table is not an error: it falls back to DASH, which needs no
    // projectile.
    return it == kinds.end() ? SlimeKind::DASH : it->second;
}

SlimeSpec MakeSlimeSpec(SlimeKind kind, int no) {
    SlimeSpec s;
    s.eKind = kind;
    using P = EnemyPattern;
    using T = EnemyPatternType;
    // The shooters cycle through the projectile kinds by enemy number (1 to 7).
    qm::FireClass fan;
    // The remainder is 0 to 6, so the result stays within shots 1 to 7: enemy 1008 leaves 0 and
    // fires shot 1, enemy 1013 leaves 5 and fires shot 6. More shots in the cycle need both a
    // larger divisor and matching entries in EnemyBulletSpecs.
    fan._iBulletNo = 1 + no % 7;
    fan._iBulletCount = 5;
    fan._fFireAngle = 90;
    switch (kind) {
        case SlimeKind::FIRE: {
            s.strController = "Animation/Enemy_Slime_Fire";
            EnemyPatternData atk = Entry(P::ATK01, T::FIRE);
            atk._listFireClass = {fan};
            s.listPattern = {Entry(P::PATROL, T::STRAIGHT), atk, Entry(P::MOVE, T::RANDOM_MOVE)};
            // One fire event reads index 0 of the attack's fire list, which the single fan fills.
            // Raising this count without adding entries makes ValidateSlimeSpec refuse the slime.
            s.iFireEvents = 1;
            break;
        }
        case SlimeKind::FIRE_BURROW: {
            s.strController = "Animation/Enemy_Slime_Burrow";
            EnemyPatternData atk = Entry(P::ATK01, T::FIRE);
            atk._listFireClass = {fan};
            // This patrol is the one entry here that carries a value, and the list ends in idling
            // where the plain shooter moves about.
            s.listPattern = {Entry(P::PATROL, T::HIDE, {4}), atk, Entry(P::IDLE, T::NONE)};
            s.iFireEvents = 1;
            break;
        }
        case SlimeKind::MELEE:
            s.strController = "Animation/Enemy_Slime";
            // No fire list is set for this attack, nor for jumps and dashes. Their fire event
            // count must therefore be 0, since any higher count would be refused.
            s.listPattern = {Entry(P::PATROL, T::ALWAYS), Entry(P::ATK01, T::MELEE), Entry(P::IDLE, T::NONE)};
            break;
        case SlimeKind::JUMP:
            s.strController = "Animation/Enemy_Slime";
            s.listPattern = {Entry(P::PATROL, T::STRAIGHT), Entry(P::ATK01, T::JUMP), Entry(P::IDLE, T::NONE)};
            break;
        case SlimeKind::DASH:
            s.strController = "Animation/Enemy_Slime";
            s.listPattern = {Entry(P::PATROL, T::ALWAYS), Entry(P::ATK01, T::DASH), Entry(P::IDLE, T::NONE)};
            break;
    }
    return s;
}

// Returns the first problem found, or an empty string when the spec can be used. The pattern list
// is checked first, against the number of fire points the body has.
std::string ValidateSlimeSpec(const SlimeSpec& spec, int firePoints) {
    if (std::string why = qm::ValidatePatternList(spec.listPattern, firePoints); !why.empty()) return why;
    if (spec.strController.empty()) return "no animation controller";
    for (const EnemyPatternData& e : spec.listPattern) {
        const bool attack = e._ePattern == EnemyPattern::ATK01 || e._ePattern == EnemyPattern::ATK02 ||
                            e._ePattern == EnemyPattern::ATK03;
        // Each attack needs at least as many fire entries as there are events. With 2 events and 1
        // entry the message names index 1, the last one asked for; with 0 events an empty list
        // passes.
        if (attack && static_cast<int>(e._listFireClass.size()) < spec.iFireEvents)
            return "attack " + std::string(qm::ToName(e._ePattern)) + ": fire index " +
                   std::to_string(spec.iFireEvents - 1) + " past its fire list";
    }
    return {};
}

platform::GameObject* BuildSlime(platform::World& w, platform::Transform* parent, const DummySpec& body,
                                 const SlimeSpec& spec) {
    // The callback holds the spec by reference, so the spec must stay alive until it has run.
    // Register meets this by keeping its copy inside the registered builder.
    return BuildEnemy(w, parent, body, spec.strController, [&spec](platform::GameObject* root) -> qm::Enemy* {
        auto* slime = root->AddComponent<qm::Enemy_Slime_Pattern_Gather>();
        slime->_listPattern = spec.listPattern;
        return slime;
    });
}

}  // namespace content::enemies
