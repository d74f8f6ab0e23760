/*
 * Pins down shared definitions: the number for the current mode, the relic and class tables, the
 * angles of the screen corners, and the log that writes only when its switch is on. Modes and
 * screen corners are static values, so those tests set them with a world attached that carries the
 * game state. The corners are kept from the first screen size until a reset, so the order of
 * InitScreen calls matters.
 */
#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "platform/render/Screen.hpp"

namespace qm::test {
namespace {

// The run parameters a test sets go with its World.
struct GameWorld {
    // Members are built before the constructor body runs, so the world already exists when the
    // state is attached to it.
    GameWorld() { GameState::Attach(world); }
    platform::World world;
};

TEST(GameDataDefineTest, ModeNumberTable) {
    GameWorld game;
    struct Case {
        Mode mode;
        GameMode game;
        ChallengeMode challenge;
        int expect;
    };
    // Challenge rows take 3 to 6 from the challenge type and ignore the game mode. The tutorial
    // battle gives 1 even under HELL. The other rows follow the game mode: 0 for NONE, 1 for
    // NORMAL and 2 for HELL, even where a challenge is set.
    const Case cases[] = {
        {Mode::REPLAY, GameMode::HELL, ChallengeMode::NONE, 2},
        {Mode::GAME_SCENE, GameMode::NORMAL, ChallengeMode::NONE, 1},
        {Mode::GAME_SCENE, GameMode::NONE, ChallengeMode::NONE, 0},
        {Mode::TUTORIAL_BATTLE, GameMode::HELL, ChallengeMode::GOLD, 1},
        {Mode::CHALLENGE, GameMode::HELL, ChallengeMode::TIME_ATTACK, 3},
        {Mode::CHALLENGE, GameMode::NORMAL, ChallengeMode::GOLD, 4},
        {Mode::CHALLENGE, GameMode::NORMAL, ChallengeMode::MAT, 5},
        {Mode::CHALLENGE, GameMode::NORMAL, ChallengeMode::EQUIP, 6},
        {Mode::TEST_MODE, GameMode::HELL, ChallengeMode::EQUIP, 2},
        {Mode::MAIN_SCENE_INGAME, GameMode::NORMAL, ChallengeMode::EQUIP, 1},
    };
    for (const Case& c : cases) {
        // All three values are written for each row, so nothing is carried over from the row
        // before.
        GameDataDefine::_eMode = c.mode;
        GameDataDefine::_eGameMode = c.game;
        GameDataDefine::_eChallengeMode = c.challenge;
        EXPECT_EQ(GameDataDefine::GetModeNo(), c.expect) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.game);
    }
}

TEST(GameDataDefineTest, RelicDictionaryAndClasses) {
    const auto& d = GameDataDefine::_dicRelic;
    // The keys run from 101 to 197 without a gap, which makes 97. Unused numbers such as 137 are
    // present and map to NO_RELIC, so looking them up does not fail.
    EXPECT_EQ(d.size(), 97u);
    EXPECT_EQ(d.at("101"), RelicTemper::ATK_BOOST);
    EXPECT_EQ(d.at("136"), RelicTemper::SKILL_BOOST);
    EXPECT_EQ(d.at("137"), RelicTemper::NO_RELIC);
    EXPECT_EQ(d.at("140"), RelicTemper::BLAST);
    EXPECT_EQ(d.at("143"), RelicTemper::NO_RELIC);
    EXPECT_EQ(d.at("144"), RelicTemper::MEDITATION);
    EXPECT_EQ(d.at("152"), RelicTemper::GREED);
    EXPECT_EQ(d.at("153"), RelicTemper::NO_RELIC);
    EXPECT_EQ(d.at("154"), RelicTemper::HERMORRHAGE);
    EXPECT_EQ(d.at("197"), RelicTemper::EVIL_EYE);
    // The numbers just outside both ends are absent. They are tested with count because at would
    // throw.
    EXPECT_EQ(d.count("100") + d.count("198"), 0u);

    EXPECT_EQ(GameDataDefine::_dicClass.at(5), "Legend");
    EXPECT_EQ(GameDataDefine::_dicClassAddColor.at(2), "<color=#05e500>Uncommon</color>");
    // This colour is stored as a fraction of one, so a green of 210 reads 210 / 255, about 0.82.
    EXPECT_FLOAT_EQ(GameDataDefine::_dicClassColor.at(6).g, 210 / 255.0f);
    EXPECT_FLOAT_EQ(GameDataDefine::_gColorHeal.g, 255.0f);
    EXPECT_FLOAT_EQ(GameDataDefine::_gPublicProjectileY, 1.271f);
    EXPECT_FLOAT_EQ(GameDataDefine::_gEnemyBodyDamageDelayTime, 2.0f);
}

TEST(GameDataDefineTest, CornerAnglesComeFromTheFirstScreenSize) {
    GameWorld game;
    GameDataDefine::InitScreen(1000, 1000);
    // Angles start at straight up and grow towards the left. On a square screen the corners
    // therefore lie at 45 degrees and then every 90 degrees: left up, left down, right down, right
    // up.
    EXPECT_NEAR(GameDataDefine::_gAngleLU, 45, 1e-3);
    EXPECT_NEAR(GameDataDefine::_gAngleLD, 135, 1e-3);
    EXPECT_NEAR(GameDataDefine::_gAngleRD, 225, 1e-3);
    EXPECT_NEAR(GameDataDefine::_gAngleRU, 315, 1e-3);
    EXPECT_EQ(GameDataDefine::_gVec3ScreenCenter, platform::Vector3(500, 500, 0));
    // A later resolution does not move them.
    GameDataDefine::InitScreen(1080, 1920);
    EXPECT_NEAR(GameDataDefine::_gAngleLU, 45, 1e-3);
    EXPECT_EQ(GameDataDefine::_gVec3RU, platform::Vector3(1000, 1000, 0));
    // A tall screen: the top corners are nearer to straight up.
    GameDataDefine::Reset();
    // Only after the reset is a new size accepted. Half the width over half the height is 540 /
    // 960, which gives about 29.4 degrees.
    GameDataDefine::InitScreen(1080, 1920);
    EXPECT_NEAR(GameDataDefine::_gAngleLU, std::atan2(540.0f, 960.0f) * platform::math::kRad2Deg, 1e-3);
}

TEST(GameDataDefineTest, CornersFromTheWorldsScreen) {
    GameWorld game;
    platform::World& w = game.world;
    // The overload without arguments reads the size from the world's screen, so the size has to be
    // set first.
    w.Get<platform::Screen>().SetSize(1080, 1920);
    GameDataDefine::InitScreen();
    EXPECT_EQ(GameDataDefine::_gVec3RU, platform::Vector3(1080, 1920, 0));
    w.Get<platform::Screen>().SetSize(1920, 1080);
    GameDataDefine::InitScreen();
    // The screen was turned before the second call, but the corner still has the values of the
    // first.
    EXPECT_EQ(GameDataDefine::_gVec3RU, platform::Vector3(1080, 1920, 0));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST(DiagnosticLogTest, WritesNothingUnlessTheDeveloperSwitchIsOn) {
    platform::World w;
    std::vector<std::string> lines;
    // Collects every level, so the check for silence covers errors as well as plain messages.
    w.SetLogSink([&](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
    FunctionManager::LogFormat("user {0} token {1}", "u-123", 42);
    FunctionManager::Log("plain");
    FunctionManager::LogError("bad");
    EXPECT_TRUE(lines.empty());
    FunctionManager::_bDeveloperLog = true;
    // {0} is used twice and filled in both times. {2} has no argument and {x} is not a number, so
    // both stay in the text as they are.
    FunctionManager::LogFormat("user {0} token {1} {0} {2} {x}", "u-123", 42);
    FunctionManager::LogError("bad");
    // The switch is static and was turned on by hand, so it is turned off again for the tests that
    // follow.
    FunctionManager::_bDeveloperLog = false;
    EXPECT_EQ(lines, (std::vector<std::string>{"user u-123 token 42 u-123 {2} {x}", "bad"}));
}

}  // namespace
}  // namespace qm::test
