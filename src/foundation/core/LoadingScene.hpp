#pragma once
// LoadingScene: the component of "LoadingScene". When the scene starts it shows the loading
// screen the run parameters call for, loads the scenes of GameDataDefine::_eMode additively,
// lets each activate about a second of eased progress after it reached 90%, and unloads
// "LoadingScene" again.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace platform {
class Text;
}

namespace qm {

class LoadingScene : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goInGameLoading;
    platform::Ref<platform::GameObject> _goTitleLoading;
    platform::Ref<platform::Text> _textRatio_Game;
    platform::Ref<platform::Text> _textRatio_Title;
    platform::Ref<platform::GameObject> _goRoot;
    platform::Ref<platform::Text> _textRatio;
    std::string _bgm;

    // The level scene of a chapter: "LevelBuild_{0}chapter_re" with the chapter number.
    static std::string LevelSceneName(int chapter);
    // The scenes a load for the current run parameters brings in, in order; empty for a mode or
    // challenge that loads nothing.
    static std::vector<std::string> ScenesForMode();

    void Start() override;
    // Every listed scene loads additively at the same time.
    void LoadSceneAdditive(const std::vector<std::string>& names);
    // One scene in place of everything loaded, with a percentage on the label.
    void LoadSceneSingle(const std::string& name);

private:
    void Show(const platform::Ref<platform::GameObject>& screen, const platform::Ref<platform::Text>& label);
    static platform::Routine IELoadSceneAdditive(int index, std::string name);
    platform::Routine IELoadSceneForMainScene(std::string name);
    platform::Routine IELoadSceneSingle(std::string name);
};

}  // namespace qm
