// The designers' tuning of every relic: the value list each kind reads and its reuse time.
#include <string>

#include "content/abilities/Register.hpp"
#include "foundation/GameDataDefine.hpp"

namespace content::abilities {

namespace {

struct Tuning {
    const char* no;
    std::vector<float> values;
    float reuse = 0;
};

// Values by index, as each relic kind reads them; rates are fractions, times in seconds.
const std::vector<Tuning>& Tunings() {
    static const std::vector<Tuning> k = {
        {"101", {0.1f}},                                  // attack
        {"102", {0.05f}},                                 // damage reduction
        {"103", {0.1f}},                                  // attack speed
        {"104", {0.05f}},                                 // critical chance
        {"105", {0.05f}},                                 // dodge
        {"106", {0.1f}},                                  // max HP
        {"107", {0.05f, 0.2f, 0.5f, 3, 0.5f}},            // burn
        {"108", {0.05f, 1.5f, 0.5f, 0.1f}},               // freeze
        {"109", {0.05f, 0.1f, 0.5f, 0.1f}},               // poison
        {"110", {}},
        {"111", {0.5f, 0.5f, 0.5f, 1.8f, 3, 0.3f}, 0.5f}, // fire orb: burn, orb damage, orbit radius
        {"112", {0.5f, 0.5f, 0.5f, 1.8f, 0.1f}, 0.5f},    // ice orb
        {"113", {0.3f, 0.5f, 0.5f, 1.8f, 0.1f}, 0.5f},    // poison orb
        {"114", {}},
        {"115", {0.3f}},                                  // heal
        {"116", {0.2f}},                                  // heal boost
        {"117", {0.02f, 0.5f}},                           // bloodsucking
        {"118", {}},
        {"119", {}},
        {"120", {}},
        {"121", {}},
        {"122", {}},
        {"123", {0.2f, 0.5f}},                            // extra forward shot: attack cost
        {"124", {0.15f, 0.5f}},
        {"125", {0.15f, 0.5f}},
        {"126", {0.03f}},                                 // head shot
        {"127", {0.3f, 0.5f}},                            // slower enemy projectiles
        {"128", {0.3f, 0.5f}},                            // by missing HP
        {"129", {0.3f, 0.5f}},
        {"130", {0.3f, 0.5f}},
        {"131", {0.3f, 0.5f}},
        {"132", {0.3f, 0.5f}},
        {"133", {-0.2f, 0.5f}},                           // less body damage taken
        {"134", {}},
        {"135", {0.2f, 0.5f}},                            // skill gauge gain
        {"136", {0.2f, 0.5f}},                            // skill attack
        {"140", {0.2f, 0.5f, 0.5f, 1.0f}, 0.5f},          // blast on kill
        {"144", {}},
        {"145", {0.1f, 0.5f, 10}},                        // shield
        {"146", {0.5f, 0.5f}},                            // longer invincibility
        {"147", {3, 0.3f, 0.5f, 0.2f, 0.5f}},             // berserker
        {"148", {0.1f, 0.5f}},                            // move speed
        {"149", {0.15f, 0.5f}},                           // damage dealt
        {"150", {0.2f, 0.5f}},                            // relic experience
        {"151", {3, 0.2f, 0.5f}},                         // adventurer
        {"152", {0.2f, 0.5f}},                            // gold
        {"154", {0.2f, 0.5f, 0.01f, 0.5f}},               // max HP for bloodsucking
        {"155", {0.3f, 0.5f, 0.3f, 0.5f}},                // attack for damage taken
        {"156", {-0.15f, 0.5f}},                          // less damage taken
        {"157", {0.3f, 0.5f}},                            // first hit
        {"158", {0.2f, 0.5f}},                            // drone attack
        {"159", {0.1f, 0.5f}},                            // drone reload
        {"160", {0.1f, 9, 4, 0.5f, 6, 0.6f, 0.5f}, 1},    // robot: chance, radius, speed, tick, life, damage
        {"161", {0.1f, 15, 3, 0.5f, 12, 0.5f, 0.2f}, 0.5f}, // fragments: chance, speed, count, fragment speed, bonuses
        {"162", {0.1f, 8, 10, 1, 1.5f, 0.5f}, 0.5f},      // energy bolt
        {"163", {0.1f, 8, 1.5f, 0.5f}, 1},                // laser
        {"164", {0.1f, 10, 1.2f, 0.5f}, 0.5f},            // homing missile
        {"165", {0.3f, 2, 0.3f, 0.5f, 0.5f}},             // flame boots
        {"166", {0.05f}},                                 // per rank-3 relic: attack
        {"167", {0.1f}},                                  // critical damage
        {"168", {0.05f}},                                 // attack speed
        {"169", {0.05f, 0.5f}},                           // veteran killer
        {"170", {0.02f, 0.2f}},                           // veteran sniper
        {"171", {6, 0.2f, 0.5f}},                         // far damage
        {"172", {3, 0.2f, 0.5f}},                         // near damage
        {"173", {3, 0.5f, 0.3f, 0.5f}, 0.5f},             // arc field
        {"174", {0.2f, 0.5f}},                            // critical damage
        {"175", {101, 103, 104, 105, 148, 152}},          // card shuffle: relic numbers
        {"176", {0.3f, 0.5f, 10, 0.5f}},                  // attack for spread
        {"177", {0.2f}},                                  // revive for max HP
        {"178", {0.3f, 0.5f, 0.5f, 0}},                   // max HP for healing
        {"179", {0.1f}},                                  // full heal for max HP
        {"180", {0.3f, 0.5f, 0.1f, 0.5f}},                // critical damage for attack
        {"181", {0.3f, 0.5f, 0.05f, 0.5f}},               // drone attack for attack
        {"182", {0.8f, 0.5f, 0, 3}, 0.3f},                // chain lightning
        {"183", {3, 0.5f, 2, 0.05f, 0.5f}, 2},            // judgement
        {"184", {0.5f, 0.5f, 8, 0.2f, 8, 2}, 1},          // turret: damage, find distance, chance, life, limit
        {"185", {1.0f, 0.5f, 0.1f}, 1},                   // chakram
        {"186", {0.8f, 0.5f, 0.1f}, 1},                   // sword
        {"187", {1.0f, 0.5f, 0.3f, 8, 3, 1.5f}, 1},       // frozen dagger
        {"188", {0.8f, 0.5f, 0.1f, 360, 2, 2}, 1},        // spiral saw: degrees and units per second, life
        {"189", {3, 0.5f, 5}},                            // turtle shell: blocks, regrowth delay
        {"190", {1.0f, 0.5f, 0.1f, 3, 0.2f, 0.5f}, 1},    // void sphere: live time, scale growth, tick
        {"191", {10, 0.1f, 0.1f, 0.1f, 0.5f}},            // buff station
        {"192", {0.3f, 0.5f, 6, 4, 0.5f}, 0.5f},          // laser fence: regrowth, live time, tick
        {"193", {5, 0.5f, 0.3f}},                         // attack speed after a skill
        {"194", {5, 0.5f, 0.3f}},                         // move speed after a skill
        {"195", {}},
        {"196", {}},
        {"197", {0.03f, 0.3f}},                           // per rank-3 relic: fire range
    };
    return k;
}

}  // namespace

std::vector<qm::RelicValueAsset> RelicValueAssets() {
    std::vector<qm::RelicValueAsset> out;
    for (const Tuning& t : Tunings()) {
        qm::RelicValueAsset a;
        a.name = t.no;
        a._listRelicValue = t.values;
        a._fReuseTime = t.reuse;
        if (auto it = qm::GameDataDefine::_dicRelic.find(t.no); it != qm::GameDataDefine::_dicRelic.end())
            a._eTemper = it->second;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace content::abilities
