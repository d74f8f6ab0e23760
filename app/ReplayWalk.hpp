#pragma once
// The REPLAY walk resumes the run the persistent folder holds: its chapter and difficulty come
// from the run file, as the lobby's resume takes them. With nothing to resume the walk goes to
// the lobby, as the game does with no run.
#include <string>

namespace platform {
class World;
}

namespace app {

struct PlayerOptions;

struct ReplayWalk {
    bool resume = false;  // false: nothing to resume (reason says why); the lobby instead
    int chapter = 0;
    bool hell = false;
    std::string reason;
    std::string error;  // a --chapter or --hell that disagrees with the run file
};

ReplayWalk ResolveReplayWalk(platform::World& world, const PlayerOptions& options);

}  // namespace app
