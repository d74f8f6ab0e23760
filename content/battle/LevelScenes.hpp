#pragma once
// The level scenes the run modes load: one per chapter of the data set (the tutorial chapter 0
// included), the time attack and the three daily dungeons.
#include <string>
#include <vector>

namespace content::battle {

inline constexpr int kLevelChapters = 6;  // chapters 0 to 5

inline std::vector<std::string> LevelSceneNames() {
    std::vector<std::string> names;
    for (int c = 0; c < kLevelChapters; ++c)
        names.push_back("LevelBuild_" + std::to_string(c) + "chapter_re");
    for (const char* n :
         {"Mode_TimeAttack", "Mode_DailyDungeon_Gold", "Mode_DailyDungeon_Mat", "Mode_DailyDungeon_Equip"})
        names.emplace_back(n);
    return names;
}

}  // namespace content::battle
