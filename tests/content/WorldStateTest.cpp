// The statics the game keeps outside its scene objects belong to the World: when the World goes,
// each is back at its fresh-start value, while a World that is still running keeps its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.hpp"
#include "content/scenes/SceneWalk.hpp"
#include "content/scenes/Scenes.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/GameState.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/TableText.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "platform/core/World.hpp"

namespace qm::test {
namespace {

// One static, or a group of them, with a way to move it off its start value and a way to ask
// whether it is at that value. The question must not change the state, as the tests ask it several
// times.
struct Kept {
    const char* what;
    std::function<void()> set;
    std::function<bool()> fresh;
};

// The functions capture nothing and act on process-wide statics, so a list from one call can judge
// what a list from another call has set. A group counts as fresh only when all of its fields are
// back.
std::vector<Kept> Statics() {
    return {
        {"run parameters", [] {
             GameDataDefine::_eMode = Mode::CHALLENGE;
             GameDataDefine::_eChallengeMode = ChallengeMode::GOLD;
             GameDataDefine::_gSelectedChapter = 4;
         },
         [] { return GameDataDefine::_eMode == Mode::GAME_SCENE && GameDataDefine::_eChallengeMode == ChallengeMode::NONE &&
                     GameDataDefine::_gSelectedChapter == 0; }},
        {"screen corners", [] { GameDataDefine::InitScreen(1000, 500); },
         [] { return !GameDataDefine::IsScreenInit() && GameDataDefine::_gVec3RU == platform::Vector3(0, 0, 0); }},
        {"game clock", [] { FunctionManager::TimerStart("2024-03-10 09:00:00"); },
         [] { return FunctionManager::_dateTimeServer == platform::DateTime(); }},
        {"developer log", [] { FunctionManager::_bDeveloperLog = true; }, [] { return !FunctionManager::_bDeveloperLog; }},
        {"lookup hooks", [] { LookupContext::_getUserLv = [] { return 9; }; }, [] { return LookupContext::GetUserLv() == 1; }},
        {"back key hooks", [] { BackBtnManager::_openPause = [] {}; }, [] { return !BackBtnManager::_openPause; }},
        {"player stats", [] { PlayerDataManager::_gPlayerAttack = 50; }, [] { return PlayerDataManager::_gPlayerAttack == 0; }},
        {"table texts", [] { TableText::_lookup = [](const std::string&) { return std::string("x"); }; },
         [] { return !TableText::_lookup; }},
        {"language source", [] { LocalizingManager::_getLanguage = [] { return std::string("jp"); }; },
         [] { return !LocalizingManager::_getLanguage; }},
        {"server addresses", [] {
             ServerDefine::_gUserId = "42";
             ServerDefine::_gGameSvr = "http://game/";
         },
         [] { return ServerDefine::_gUserId.empty() && ServerDefine::_gGameSvr.empty(); }},
        {"settings' server", [] { AppPlayManager::_strServer = "http://api/"; }, [] { return AppPlayManager::_strServer.empty(); }},
        {"developer walk", [] { content::scenes::SetSceneWalk("GAME_SCENE", 2, ""); },
         [] { return content::scenes::CurrentSceneWalk().mode == Mode::MAIN_SCENE_TITLE; }},
        {"sign-in title", [] { content::title::SetSignInTitle(true); }, [] { return !content::title::SignInTitle(); }},
    };
}

// Default options are enough: the tests look at statics and never step the World.
std::unique_ptr<platform::World> GameWorld() {
    auto world = std::make_unique<platform::World>();
    content::RegisterAll(*world);
    return world;
}

TEST(WorldState, AWorldThatGoesLeavesNothingBehind) {
    // A new World for each entry, so a failure names the one static that stayed behind.
    for (const Kept& k : Statics()) {
        auto world = GameWorld();
        // Also guards the order of the entries: a value left by an earlier round would stop the
        // test here.
        ASSERT_TRUE(k.fresh()) << k.what << " is not fresh in a new World";
        k.set();
        // If setting the value did not show in fresh(), the check after the reset would pass
        // without proving anything.
        ASSERT_FALSE(k.fresh()) << k.what;
        world.reset();
        EXPECT_TRUE(k.fresh()) << k.what << " outlived its World";
    }
}

TEST(WorldState, AWorldThatGoesLeavesTheRunningOneItsState) {
    auto outer = GameWorld();
    // The outer manager comes first, so the inner one made below takes over _this.
    outer->CreateObject("BackBtnManager")->AddComponent<BackBtnManager>();
    for (const Kept& k : Statics()) k.set();
    {
        auto inner = GameWorld();
        inner->CreateObject("BackBtnManager")->AddComponent<BackBtnManager>();
    }
    // The inner World has gone by now, yet the outer one still runs, so none of the values may
    // have been reset.
    for (const Kept& k : Statics()) EXPECT_FALSE(k.fresh()) << k.what << " was reset under a running World";
    EXPECT_EQ(BackBtnManager::_this.get(), nullptr) << "the newer manager was _this, and it is gone";
    // The count falls back to one with the inner World and to zero with the outer one. The statics
    // become fresh only with that last holder.
    EXPECT_EQ(GameState::Holders(), 1);
    outer.reset();
    for (const Kept& k : Statics()) EXPECT_TRUE(k.fresh()) << k.what;
    EXPECT_EQ(GameState::Holders(), 0);
}

}  // namespace
}  // namespace qm::test
