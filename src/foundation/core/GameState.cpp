/*
 * Keeps two process-wide lists of functions and a count of living GameState objects. Each
 * destruction runs the releases, newest first, before lowering the count; the one that brings it
 * to zero then runs the resets the same way.
 */
#include "foundation/core/GameState.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace qm {

namespace {

struct Registry {
    std::vector<GameState::Reset> resets;
    std::vector<GameState::Reset> releases;
    int holders = 0;
};

// The function-local static is built on first use, so namespace-scope registrations in other files
// work whatever their initialisation order.
Registry& Get() {
    static Registry registry;
    return registry;
}

bool AddOnce(std::vector<GameState::Reset>& list, GameState::Reset fn) {
    if (fn && std::find(list.begin(), list.end(), fn) == list.end()) list.push_back(fn);
    return true;
}

}  // namespace

GameState::GameState(platform::World&) { ++Get().holders; }

GameState::~GameState() {
    Registry& r = Get();
    // Copies: a reset may register another.
    const auto releases = r.releases;
    for (auto it = releases.rbegin(); it != releases.rend(); ++it) (*it)();
    if (--r.holders > 0) return;
    const auto resets = r.resets;
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

void GameState::Attach(platform::World& world) {
    if (!world.tearingDown()) world.Get<GameState>();
}

bool GameState::AddReset(Reset reset) { return AddOnce(Get().resets, reset); }
bool GameState::AddRelease(Reset release) { return AddOnce(Get().releases, release); }

int GameState::Holders() { return Get().holders; }

}  // namespace qm
