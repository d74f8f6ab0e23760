#pragma once
// The run parameters of the developer walk the title stand-in writes.
#include "foundation/GameDataDefine.hpp"

namespace content::scenes {

struct SceneWalk {
    qm::Mode mode = qm::Mode::MAIN_SCENE_TITLE;
    qm::GameMode gameMode = qm::GameMode::NORMAL;
    qm::ChallengeMode challenge = qm::ChallengeMode::NONE;
    int chapter = 1;
};

const SceneWalk& CurrentSceneWalk();

}  // namespace content::scenes
