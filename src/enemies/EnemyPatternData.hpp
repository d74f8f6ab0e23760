#pragma once
// The pattern list of a slime: its entries (EnemyPatternData), their fire definitions
// (FireClass) and the enumerations whose value names double as state routine names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "foundation/audio/SoundName.hpp"

namespace qm {

enum class EnemyPattern : int32_t { IDLE = 0, PATROL = 1, MOVE = 2, ATK01 = 3, ATK02 = 4, ATK03 = 5, ATK04 = 6, ATK05 = 7, ATK06 = 8 };

enum class EnemyPatternType : int32_t {
    NONE = 0,
    STRAIGHT = 1,
    ALWAYS = 2,
    HIDE = 3,
    COER_HIDE = 4,
    COER_MOVE = 5,
    RANDOM_MOVE = 6,
    DASH = 7,
    DASH_ALWAYS = 8,
    DASH_JUMP = 9,
    DASH_FIRE = 10,
    FIRE = 11,
    FIRE_ALWAYS = 12,
    FIRE_ROTATION = 13,
    JUMP = 14,
    IDLE_MOVE = 15,
    SUICIDE = 16,
    DASH_THROUGH = 17,
    TELEPORT = 18,
    DASH_MELEE = 19,
    MELEE = 20,
    MELEE_CHASE = 21,
};

// Named on their own; the entry's EnemyPatternType carries both.
enum class EnemyChase : int32_t { NONE = 0, STRAIGHT = 1, ALWAYS = 2, HIDE = 3, COER_HIDE = 4, COER_MOVE = 5, TELEPORT = 6 };
enum class EnemyAttack : int32_t { NONE = 0, DASH = 1, DASH_ALWAYS = 2, DASH_JUMP = 3, JUMP = 4, FIRE = 5, FIRE_ALWAYS = 6, FIRE_ROTATION = 7 };

// Value names (the routine names of the state loop). Unknown values give "".
std::string_view ToName(EnemyPattern v);
std::string_view ToName(EnemyPatternType v);
std::string_view ToName(EnemyState v);
std::string_view ToName(ENEMY_ANIM v);
std::optional<EnemyPattern> EnemyPatternFromName(std::string_view name);
std::optional<EnemyPatternType> EnemyPatternTypeFromName(std::string_view name);

struct FireClass {
    int _iBulletNo = 0;
    int _iBulletCount = 0;  // 0 or 1: a single projectile
    int _iFirePosNo = 0;
    float _fFireAngle = 0;
    float _fFireAngle_Start = 0;
};

struct EnemyPatternData {
    int _iRepeatCount = 0;
    bool _bRandomPatternPersonal = false;
    bool _bRandomPattern = false;
    bool _bOnlyAtkRepeat = false;
    EnemyPattern _ePattern = EnemyPattern::IDLE;
    EnemyPatternType _ePatternType = EnemyPatternType::NONE;
    std::vector<SoundNameFX> _listSoundName;
    std::vector<FireClass> _listFireClass;
    std::vector<float> _listValue;
    // built at run time
    std::vector<EnemyState> _listState;
    int iStateCount = 0;

    void SetState();
    void SetState2();
    void SetState3();
    const std::vector<EnemyState>& GetState() const { return _listState; }
    void Reset() { iStateCount = 0; }
    void NextEnemyState() { ++iStateCount; }
    EnemyState GetCurrentEnemyState() const;
    bool IsEnemyStateEnd();
};

// Why a pattern list cannot run ("" when it can): an empty list, an entry that yields no
// state, a missing value a behaviour reads, a fire index or fire point past its list, or a
// zero a formula divides by. `firePoints` < 0 skips the fire point test.
std::string ValidatePatternList(const std::vector<EnemyPatternData>& list, int firePoints);

}  // namespace qm
