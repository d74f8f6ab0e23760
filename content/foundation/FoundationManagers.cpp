/*
 * Puts the app-wide managers into a world and, separately, the title's music and label. A manager
 * is created only while its static _this is empty, so a repeated call adds nothing that is already
 * there. Each gets an object of its own that outlives scene loads. The title's two parts have no
 * such guard or mark, and the music component looks the audio manager up only when it starts.
 */
#include "content/foundation/FoundationManagers.hpp"

#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::foundation {

void AddFoundationManagers(platform::World& w) {
    auto kept = [&w](const char* name) {
        auto* go = w.CreateObject(name);
        w.DontDestroyOnLoad(go);
        return go;
    };
    // Created in their ExecutionOrder within the scene build: tables, then the texts that read
    // them, then audio.
    if (!qm::JsonDataManager::_this) kept("JsonDataManager")->AddComponent<qm::JsonDataManager>();
    if (!qm::LocalizingManager::_this) kept("LocalizingManager")->AddComponent<qm::LocalizingManager>();
    if (!qm::MyAtlasManager::_this) {
        // Loading comes before assigning: AssignAtlases runs on the new component once the
        // packaged atlases have been loaded.
        qm::MyAtlasManager::LoadPackagedAtlases(w);
        kept("MyAtlasManager")->AddComponent<qm::MyAtlasManager>()->AssignAtlases();
    }
    if (!qm::AudioManager::_this) {
        auto* go = kept("AudioManager");
        auto* audio = go->AddComponent<qm::AudioManager>();
        audio->_dataManager = std::make_shared<qm::AudioDataManager>();
        audio->_tranParents = go;
    }
}

void AddTitleFoundation(platform::World& w) {
    w.CreateObject("TitleMusic")->AddComponent<TitleMusicStandIn>();
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "TitleCanvas");
    platform::Text* touch = platform::UiFactory::CreateText(w, "TouchToStart", canvas->transform(), "Touch to Start");
    touch->gameObject()->AddComponent<qm::LocalizingText>()->_key = "scene_title_touch";
}

void TitleMusicStandIn::Start() {
    // Without an audio manager the call is skipped, and nothing here tries again later.
    if (auto* audio = qm::AudioManager::_this.get())
        audio->PlayBGM(std::string(qm::ToString(qm::SoundNameBGM::bgm_title)), qm::MusicTransition::Swift, 1, 1.0f, 1,
                       0, true);
}

}  // namespace content::foundation
