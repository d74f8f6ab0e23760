/*
 * Holds the global settings that a run shares: the selected modes, timing and boost values,
 * colours, screen geometry and the relic and class lookup maps. They are static members with
 * starting values set here, and other code reads and writes them directly. InitScreen fills in the
 * geometry once, and GetModeNo reduces the mode fields to one number. Reset is registered with
 * GameState and puts the run values back, which also allows the screen to be measured again.
 */
#include "foundation/GameDataDefine.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/GameState.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"

namespace qm {

namespace {

using platform::Color;
using platform::Vector3;

// Turns 0 to 255 channels into the 0 to 1 range with full opacity: 255 becomes 1.0 and 51 becomes
// 0.2.
constexpr Color Rgb255(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Maps relic numbers to consecutive kinds across gaps in the numbering: 101 to 136 give 0 to 35,
// 140 gives 36, 144 to 152 give 37 to 45, and 154 to 197 give 46 to 89. The offset grows with each
// gap, so adding a number inside one shifts the arithmetic of the ranges after it.
std::map<std::string, RelicTemper> MakeDicRelic() {
    std::map<std::string, RelicTemper> dic;
    for (int no = 101; no <= 197; ++no) {
        int kind = -1;
        if (no <= 136)
            kind = no - 101;
        else if (no == 140)
            kind = 36;
        else if (no >= 144 && no <= 152)
            kind = no - 107;
        else if (no >= 154)
            kind = no - 108;
        // Numbers in the gaps, such as 138 or 153, are stored too, with kind -1. Finding a key
        // therefore doesn't prove that it has a real kind.
        dic.emplace(std::to_string(no), static_cast<RelicTemper>(kind));
    }
    return dic;
}

}  // namespace

Mode GameDataDefine::_eMode = Mode::GAME_SCENE;
GameMode GameDataDefine::_eGameMode = GameMode::NONE;
ChallengeMode GameDataDefine::_eChallengeMode = ChallengeMode::NONE;
Challenge_Time_Attack_DifficultyLevel GameDataDefine::_eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NONE;

// These starting values are written out again in Reset. Change both places together, or the first
// run will differ from those after a reset.
float GameDataDefine::_gNormalInvincibleTime = 0.5f;
float GameDataDefine::_gSkillInvincibleTime = 1.5f;
float GameDataDefine::_gEnemyBodyDamageDelayTime = 2.0f;
float GameDataDefine::_gCoinBoostValue = 1.0f;
float GameDataDefine::_gEquipBoostValue = 1.0f;
float GameDataDefine::_gMaterialBoostValue = 1.0f;
float GameDataDefine::_gExpBoostValue = 1.0f;
float GameDataDefine::_gPublicProjectileY = 1.271f;
float GameDataDefine::_gDoteTime = 1.0f;

Color GameDataDefine::_gColorPlayerHit = Rgb255(255, 149, 0);
Color GameDataDefine::_gColorPoison = Rgb255(255, 45, 186);
Color GameDataDefine::_gColorFire = Rgb255(227, 119, 36);
Color GameDataDefine::_gColorIce = Rgb255(35, 172, 226);
Color GameDataDefine::_gColorHeal = {0, 255, 2 / 255.0f, 1};
Color GameDataDefine::_gColorNormal = Color::White();
Color GameDataDefine::_gColorMiss = Rgb255(239, 215, 6);
Color GameDataDefine::_gColorShortage = Rgb255(219, 53, 80);
Color GameDataDefine::_gColorCritical = Rgb255(191, 10, 0);
Color GameDataDefine::_gColorGold = Rgb255(255, 235, 4);
Color GameDataDefine::_gColorCash = Color::Red();
Color GameDataDefine::_gColorEnergy = Color::Green();
Color GameDataDefine::_gColorRelicCount = Rgb255(0, 255, 58);
std::array<Color, 3> GameDataDefine::_gColorRelicRank = {Color::White(), Color::Green(), Color::Red()};

Vector3 GameDataDefine::_gScreenResolution{0, 0, 0};
Vector3 GameDataDefine::_gScreenOriResolution{0, 0, 0};
Vector3 GameDataDefine::_gVec3LU{0, 0, 0};
Vector3 GameDataDefine::_gVec3RU{0, 0, 0};
Vector3 GameDataDefine::_gVec3LD{0, 0, 0};
Vector3 GameDataDefine::_gVec3RD{0, 0, 0};
Vector3 GameDataDefine::_gVec3ScreenCenter{0, 0, 0};
float GameDataDefine::_gAngleLU = 0;
float GameDataDefine::_gAngleRU = 0;
float GameDataDefine::_gAngleLD = 0;
float GameDataDefine::_gAngleRD = 0;
bool GameDataDefine::_bScreenInit = false;

int32_t GameDataDefine::_gSelectedChapter = 0;

std::map<std::string, RelicTemper> GameDataDefine::_dicRelic = MakeDicRelic();
// The three class maps share the keys 1 to 6, so a new class needs an entry in each.
std::map<int32_t, std::string> GameDataDefine::_dicClass = {
    {1, "Common"}, {2, "Uncommon"}, {3, "Rare"}, {4, "Epic"}, {5, "Legend"}, {6, "Myth"}};
// These shades are separate from _dicClassColor: class 1 is c5c5c5 here but full white there, so
// changing one map leaves the other as it was.
std::map<int32_t, std::string> GameDataDefine::_dicClassAddColor = {
    {1, "<color=#c5c5c5>Common</color>"}, {2, "<color=#05e500>Uncommon</color>"},
    {3, "<color=#36c4ff>Rare</color>"},   {4, "<color=#ff47e5>Epic</color>"},
    {5, "<color=#ff3955>Legend</color>"}, {6, "<color=#ffcb00>Myth</color>"}};
std::map<int32_t, Color> GameDataDefine::_dicClassColor = {
    {1, Rgb255(255, 255, 255)}, {2, Rgb255(64, 228, 87)}, {3, Rgb255(74, 206, 255)},
    {4, Rgb255(229, 85, 255)},  {5, Rgb255(255, 55, 55)}, {6, Rgb255(255, 210, 0)}};

int32_t GameDataDefine::GetModeNo() {
    // The tutorial battle is always 1, and a challenge is its enum value plus 2, so a value of 1
    // gives 3. Other modes return the _eGameMode value unchanged.
    if (_eMode == Mode::TUTORIAL_BATTLE) return 1;
    if (_eMode == Mode::CHALLENGE) return static_cast<int32_t>(_eChallengeMode) + 2;
    return static_cast<int32_t>(_eGameMode);
}

void GameDataDefine::InitScreen(float fWidth, float fHeight) {
    // The first size wins: later calls change nothing, even with other dimensions, until Reset
    // clears the flag.
    if (_bScreenInit) return;
    _bScreenInit = true;
    _gVec3LU = {0, fHeight, 0};
    _gVec3RU = {fWidth, fHeight, 0};
    _gVec3LD = {0, 0, 0};
    _gVec3RD = {fWidth, 0, 0};
    // Y grows upwards, so the upper corners carry the height. A 1080 by 1920 screen has its upper
    // left at (0, 1920) and its centre at (540, 960). The centre and corners must be set before
    // the angles, which are measured from one to the other.
    _gVec3ScreenCenter = Vector3{fWidth, fHeight, 0} * 0.5f;
    _gAngleLU = FunctionManager::CalculateAngle(_gVec3ScreenCenter, _gVec3LU);
    _gAngleRU = FunctionManager::CalculateAngle(_gVec3ScreenCenter, _gVec3RU);
    _gAngleLD = FunctionManager::CalculateAngle(_gVec3ScreenCenter, _gVec3LD);
    _gAngleRD = FunctionManager::CalculateAngle(_gVec3ScreenCenter, _gVec3RD);
}

void GameDataDefine::InitScreen() {
    if (_bScreenInit) return;
    platform::World* w = platform::World::current();
    // Leaves _bScreenInit unset without a current world, so a later call can still measure the
    // screen.
    if (!w) return;
    const platform::Screen& screen = w->Get<platform::Screen>();
    InitScreen(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

// The run parameters and tuning go with the World that set them.
const bool kResetWithWorld = GameState::AddReset(&GameDataDefine::Reset);

// Covers the modes, tuning values, geometry and chapter; the colours and lookup maps are not
// touched, so a change made to them at run time outlasts the reset.
void GameDataDefine::Reset() {
    _eMode = Mode::GAME_SCENE;
    _eGameMode = GameMode::NONE;
    _eChallengeMode = ChallengeMode::NONE;
    _eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NONE;
    _gNormalInvincibleTime = 0.5f;
    _gSkillInvincibleTime = 1.5f;
    _gEnemyBodyDamageDelayTime = 2.0f;
    _gCoinBoostValue = _gEquipBoostValue = _gMaterialBoostValue = _gExpBoostValue = 1.0f;
    _gPublicProjectileY = 1.271f;
    _gDoteTime = 1.0f;
    _gScreenResolution = _gScreenOriResolution = Vector3{0, 0, 0};
    _gVec3LU = _gVec3RU = _gVec3LD = _gVec3RD = _gVec3ScreenCenter = Vector3{0, 0, 0};
    _gAngleLU = _gAngleRU = _gAngleLD = _gAngleRD = 0;
    // Without this the next InitScreen would return early and leave the zeroed corners and angles
    // in place.
    _bScreenInit = false;
    _gSelectedChapter = 0;
}

}  // namespace qm
