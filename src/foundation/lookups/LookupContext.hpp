#pragma once
// What the table lookups ask of the subsystems above the foundations.
//
// Several lookups filter by facts that belong to later subsystems: whether a drone is equipped
// (PlayerManager::GetCurrenDrone), whether a one-shot relic was used up in this run
// (RelicManager::IsUsedRelic), the account level (GameDataManager::GetUserLv)
// and the saved character marked in use. The foundations link before those
// subsystems, so each of those managers installs its answer here when it is created and removes it
// when it is destroyed (it is the one owner of its hook). A hook not installed answers as a run
// without that manager would: no drone, nothing used up, level 1, no character in use.
//
// Every lookup that reads these facts also has an overload that takes them explicitly (RunFacts,
// a level), which is what tests use.
#include <functional>
#include <optional>
#include <string>

#include "foundation/RelicTemper.hpp"
#include "foundation/core/GameState.hpp"

namespace qm {

struct LookupContext {
    struct CharacterInUse {
        std::string number;  // CharacterData::No
        int level = 1;
    };

    static inline std::function<int()> _getCurrenDrone;                               // PlayerManager
    static inline std::function<bool(RelicTemper)> _isUsedRelic;                      // RelicManager
    static inline std::function<int()> _getUserLv;                                    // GameDataManager
    static inline std::function<std::optional<CharacterInUse>()> _getCharacterInUse;  // GameDataManager

    // PlayerManager::GetCurrenDrone: the equipped drone, -1 for none (also when not installed).
    static int GetCurrenDrone() { return _getCurrenDrone ? _getCurrenDrone() : -1; }
    static bool IsUsedRelic(RelicTemper kind) { return _isUsedRelic ? _isUsedRelic(kind) : false; }
    static int GetUserLv() { return _getUserLv ? _getUserLv() : 1; }
    static std::optional<CharacterInUse> GetCharacterInUse() {
        return _getCharacterInUse ? _getCharacterInUse() : std::nullopt;
    }

    // Removes every hook (owners remove their own; the World's teardown removes what is left).
    static void Clear() {
        _getCurrenDrone = nullptr;
        _isUsedRelic = nullptr;
        _getUserLv = nullptr;
        _getCharacterInUse = nullptr;
    }
    static inline const bool _resetWithWorld = GameState::AddReset(&Clear);
};

// The run facts by which the relic offer lookups filter.
struct RunFacts {
    bool droneEquipped = false;    // PlayerManager::GetCurrenDrone is not -1
    bool extraLifeUsed = false;    // RelicManager::IsUsedRelic(EXTRA_LIFE)
    bool bloodReviveUsed = false;  // RelicManager::IsUsedRelic(BLOOD_REVIVE)

    // The facts as the installed hooks give them now.
    static RunFacts Current() {
        return {LookupContext::GetCurrenDrone() != -1, LookupContext::IsUsedRelic(RelicTemper::EXTRA_LIFE),
                LookupContext::IsUsedRelic(RelicTemper::BLOOD_REVIVE)};
    }
};

}  // namespace qm
