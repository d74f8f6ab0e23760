#pragma once
// GameDataDefine: values shared by every scene for the whole life of the app: the run
// parameters the title, the lobby and the battle hand to one another across scene loads,
// battle tuning constants, colours of floating numbers and item classes, the screen corners
// of the off-screen indicators, and the relic dictionary. Static members only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/RelicTemper.hpp"
#include "platform/core/Math.hpp"

namespace qm {

// What the next (or current) scene load is for.
enum class Mode : int32_t {
    GAME_SCENE = 0,
    MAIN_SCENE_INGAME = 1,  // lobby, entered from a battle
    MAIN_SCENE_TITLE = 2,   // lobby, entered from the title
    TEST_MODE = 3,
    TEST_SCENE = 4,
    TUTORIAL_BATTLE = 5,
    REPLAY = 6,  // resume of an interrupted run
    CHALLENGE = 7,
};

enum class GameMode : int32_t { NONE = 0, NORMAL = 1, HELL = 2 };

enum class ChallengeMode : int32_t { NONE = 0, TIME_ATTACK = 1, GOLD = 2, MAT = 3, EQUIP = 4, END = 5 };

enum class Challenge_Time_Attack_DifficultyLevel : int32_t { NONE = 0, EASY = 1, NORMAL = 2, HARD = 3, NIGHTMARE = 4 };

class GameDataDefine {
public:
    GameDataDefine() = delete;

    // ---- run parameters
    static Mode _eMode;
    static GameMode _eGameMode;
    static ChallengeMode _eChallengeMode;
    static Challenge_Time_Attack_DifficultyLevel _eDiffLevel;

    // ---- battle tuning
    static float _gNormalInvincibleTime;
    static float _gSkillInvincibleTime;
    static float _gEnemyBodyDamageDelayTime;
    static float _gCoinBoostValue;
    static float _gEquipBoostValue;
    static float _gMaterialBoostValue;
    static float _gExpBoostValue;
    static float _gPublicProjectileY;
    static float _gDoteTime;

    // ---- colours
    static platform::Color _gColorPlayerHit;
    static platform::Color _gColorPoison;
    static platform::Color _gColorFire;
    static platform::Color _gColorIce;
    static platform::Color _gColorHeal;  // green is 255, not 1: drawing clamps it
    static platform::Color _gColorNormal;
    static platform::Color _gColorMiss;
    static platform::Color _gColorShortage;
    static platform::Color _gColorCritical;
    static platform::Color _gColorGold;
    static platform::Color _gColorCash;
    static platform::Color _gColorEnergy;
    static platform::Color _gColorRelicCount;
    static std::array<platform::Color, 3> _gColorRelicRank;

    // ---- screen
    static platform::Vector3 _gScreenResolution;
    static platform::Vector3 _gScreenOriResolution;
    static platform::Vector3 _gVec3LU;
    static platform::Vector3 _gVec3RU;
    static platform::Vector3 _gVec3LD;
    static platform::Vector3 _gVec3RD;
    static platform::Vector3 _gVec3ScreenCenter;
    static float _gAngleLU;
    static float _gAngleRU;
    static float _gAngleLD;
    static float _gAngleRD;

    static int32_t _gSelectedChapter;

    // ---- dictionaries
    // Relic number of the tables ("101" to "197") to relic kind; 97 entries, filled in key order.
    // Numbers without a kind ("137" to "139", "141" to "143", "153") map to NO_RELIC; no other key
    // exists.
    static std::map<std::string, RelicTemper> _dicRelic;
    static std::map<int32_t, std::string> _dicClass;
    static std::map<int32_t, std::string> _dicClassAddColor;
    static std::map<int32_t, platform::Color> _dicClassColor;

    // The "Mode" column value the chapter, stage, spawn, drop, reward and NPC tables are
    // filtered with for the current run: 1 in the battle tutorial, the challenge mode + 2 in a
    // challenge, else the game mode.
    static int32_t GetModeNo();

    // The screen corners and their angles come from the screen size at the first use; later
    // calls keep them, as a change of resolution does not move the indicators' corners.
    static void InitScreen(float fWidth, float fHeight);
    // The same from the current World's screen size.
    static void InitScreen();
    static bool IsScreenInit() { return _bScreenInit; }

    // Back to the values of a fresh app start; the World's teardown does it (GameState).
    static void Reset();

private:
    static bool _bScreenInit;
};

}  // namespace qm

// The table lookups name it unqualified.

