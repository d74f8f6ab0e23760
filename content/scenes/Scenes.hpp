#pragma once
// The walk between the game's scenes: "TitleScene", "LoadingScene", the lobby "MainScene", the
// battle "GameScene", the developer "EnemyTestScene", the chapter levels and the challenge levels.
#include <string>

namespace content::scenes {

// Chapters with a level scene "LevelBuild_{n}chapter_re": 0 (the battle tutorial) to 5.
inline constexpr int kChapterLevels = 6;

// A developer walk: the run parameters the title writes before it loads "LoadingScene"
// (by default the lobby from the title). `mode` and `challenge` are member names or numbers.
// False, with the reason in `error`, for a value that names nothing.
bool SetSceneWalk(const std::string& mode, int chapter, const std::string& challenge, std::string* error = nullptr,
                  bool hell = false);
void ClearSceneWalk();

}  // namespace content::scenes
