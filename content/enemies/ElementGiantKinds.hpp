#pragma once
// Templates of the element and giant kinds (fire, bubble, bomb, green tower, queen, tentacle,
// trampoline slimes; ghost, basalt, berserker, tesla, TNT, cactus, bomb, barricade and rocket
// giants): per enemy number the kind with its own fields, the pattern lists and an animation
// controller whose clips raise the kind's events. Every description is checked when it is
// registered; one that cannot run is refused by name and logged.
#include <string>
#include <vector>

#include "enemies/EnemyPatternData.hpp"
#include "foundation/audio/SoundName.hpp"

namespace platform {
class World;
}

namespace content::enemies {

enum class ElementKind {
    FIRE, BUBBLE, BOMB, GREEN_TOWER, QUEEN, TENTACLE, TRAMPOLIN,
    GHOST_GIANT, BASALT_GIANT, BERSERKER_GIANT, BERSERKER_GIANT2, TESLA_GIANT, TNT_GIANT,
    CACTUS_GIANT, BOMB_GIANT, BARRICADE_GIANT, ROCKET_GIANT,
};

// The events of one clip of the kind's controller (they replace the base clip's).
struct ClipEvents {
    std::string strClip;
    float fLength = 0;  // 0 keeps the base clip's length
    std::vector<std::pair<float, std::string>> listCall;  // time, method
    std::vector<std::tuple<float, std::string, float>> listCallArg;  // time, method, argument
    bool bSpeedByAttack = false;  // the state's speed follows "fAttackSpeed03"
};

// Projectile numbers of the special projectiles the kinds fire by number. While a number is
// not in the battle's projectile registry, the entry takes its stand-in (or is dropped at -1).
inline constexpr int kBouncingBombNo = 851;
inline constexpr int kRingEmitterNo = 592;
inline constexpr int kRocketSalvoNo = 1041;
inline constexpr int kBarricadeNo = 204;        // the special projectiles' barricade
inline constexpr int kTrampolineTrailNo = 205;  // the special projectiles' trail
inline constexpr int kHeldFlameNo = 207;         // the special projectiles' held flame
inline constexpr int kSummonMiniNo = 1030;       // the queen's summoning shot
inline constexpr int kSummonMiniEnemyNo = 1021;  // the mini it brings out

struct SpecialFire {
    int iList = 0;     // 0, 1 or 2: which pattern list
    int iEntry = 0;    // entry of that list
    int iFire = 0;     // fire entry
    int iSpecialNo = 0;
    int iStandInNo = 0;  // -1: no stand-in, the entry is dropped
};

struct ElementKindSpec {
    int iEnemyNo = 0;
    ElementKind eKind = ElementKind::FIRE;
    bool bGiant = false;
    float fTextY = 2.5f;
    std::vector<qm::EnemyPatternData> listPattern;
    std::vector<qm::EnemyPatternData> listPattern2;
    std::vector<qm::EnemyPatternData> listPattern3;
    std::vector<ClipEvents> listClip;
    std::vector<SpecialFire> listSpecialFire;
    // Kind fields (each kind reads its own).
    std::vector<float> listPatternChance;               // ghost
    float fAppearanceDis = 3, fBombInterval = 2, fBombIntervalTime = 0.25f;  // basalt
    float fFirstFloodHpRatio = 0.66f, fSecondFloodHpRatio = 0.33f;          // berserker
    float fScaleValue = 1;                               // bubble
    int iDeadBulletNo = 0;                               // bomb slime
    int iDifferentiationNo = 0, iDifferentiationCount = 0;  // green tower
    float fAddJumpDistance = 2.5f;                       // trampoline
    int iPreAtk02FireCount = 8;                          // cactus
    std::vector<int> listSubpartBulletNo;                // TNT's firing sub-part
    float fSubpartFireDelay = 0;
};

std::string_view ToName(ElementKind kind);

// The shipped descriptions, one per enemy number.
const std::vector<ElementKindSpec>& ElementKindSpecs();
// Why the description cannot run ("" when it can).
std::string ValidateElementKind(const ElementKindSpec& spec);
// Registers the template "Enemy_<number>" and its controller; false (logged) when refused.
bool RegisterElementKind(platform::World& world, const ElementKindSpec& spec);
// Registers every shipped description and the effects they use; the numbers it took (a
// refused one is left to the caller's plain slime).
std::vector<int> RegisterElementGiantKinds(platform::World& world);

}  // namespace content::enemies
