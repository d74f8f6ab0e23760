/*
 * Holds the one developer walk, a set of run parameters that SetSceneWalk fills from text and
 * CurrentSceneWalk hands out by reference. Names are turned into enum values by their place in a
 * table. The input is checked in full before anything is written, so a refused call leaves the
 * earlier walk as it was.
 */
#include "content/scenes/Scenes.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "content/scenes/SceneWalk.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/GameState.hpp"

namespace content::scenes {

namespace {

SceneWalk g_walk;
// The developer walk goes with the World it was set for.
const bool kResetWithWorld = qm::GameState::AddReset(&ClearSceneWalk);

// A name's index is cast straight to qm::Mode, so the order here has to follow the enum's values;
// the challenge names below work the same way.
constexpr std::array<std::string_view, 8> kModeNames = {"GAME_SCENE", "MAIN_SCENE_INGAME", "MAIN_SCENE_TITLE",
                                                        "TEST_MODE",  "TEST_SCENE",        "TUTORIAL_BATTLE",
                                                        "REPLAY",     "CHALLENGE"};
constexpr std::array<std::string_view, 5> kChallengeNames = {"NONE", "TIME_ATTACK", "GOLD", "MAT", "EQUIP"};

template <size_t N>
int ParseMember(const std::string& text, const std::array<std::string_view, N>& names) {
    // Names match exactly, then the whole text may be a number inside the table: with eight modes
    // "7" gives 7, while "8", "-1", "3x" and empty text give -1.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= static_cast<int>(N)) return -1;
    return value;
}

}  // namespace

const SceneWalk& CurrentSceneWalk() { return g_walk; }

bool SetSceneWalk(const std::string& mode, int chapter, const std::string& challenge, std::string* error, bool hell) {
    const int m = ParseMember(mode, kModeNames);
    if (m < 0) {
        if (error) *error = "no mode \"" + mode + "\"";
        return false;
    }
    // A challenge is checked even when the mode will not use it, so a misspelt one fails in any
    // mode; empty text counts as NONE.
    int c = challenge.empty() ? 0 : ParseMember(challenge, kChallengeNames);
    if (c < 0) {
        if (error) *error = "no challenge \"" + challenge + "\"";
        return false;
    }
    if (static_cast<qm::Mode>(m) == qm::Mode::CHALLENGE && c == 0) c = 1;  // a challenge needs one: time attack
    if (chapter < 0 || chapter >= kChapterLevels) {
        if (error) *error = "no level scene for chapter " + std::to_string(chapter);
        return false;
    }
    g_walk.mode = static_cast<qm::Mode>(m);
    // Outside CHALLENGE mode the challenge is dropped: GAME_SCENE with GOLD stores NONE.
    g_walk.challenge = static_cast<qm::Mode>(m) == qm::Mode::CHALLENGE ? static_cast<qm::ChallengeMode>(c)
                                                                       : qm::ChallengeMode::NONE;
    g_walk.chapter = chapter;
    g_walk.gameMode = hell ? qm::GameMode::HELL : qm::GameMode::NORMAL;
    return true;
}

void ClearSceneWalk() { g_walk = SceneWalk{}; }

}  // namespace content::scenes
