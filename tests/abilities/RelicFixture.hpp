#pragma once
// A battle World for the relics: the packaged tables and tuning assets, the routine scheduler,
// the HUD and popup seams, and the relic manager with its offer popup. No player: stat
// getters that read the player's HP see a full bar. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cstdlib>

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/RelicManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/abilities/Register.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

inline platform::WorldOptions RelicWorldOptions() {
    platform::WorldOptions o;
    o.seed = 7;
    const char* dir = std::getenv("QM_CONTENT_DIR");
    o.app.dataPath = dir ? dir : QM_SOURCE_DIR "/content";
    return o;
}

class RelicTest : public ::testing::Test {
  protected:
    platform::World world{RelicWorldOptions()};
    RelicManager* relics = nullptr;
    RelicDataManager* data = nullptr;
    UIManager* hud = nullptr;
    TimeManager* time = nullptr;
    PopupRelicAcquire* offer = nullptr;

    void SetUp() override {
        GameDataDefine::Reset();
        auto* tables = world.CreateObject("JsonDataManager")->AddComponent<JsonDataManager>();
        ASSERT_TRUE(tables->IsLoaded()) << tables->GetLoadError();
        platform::GameObject* managers = world.CreateObject("Managers");
        managers->AddComponent<CoroutineManager>()->StartCo();
        time = managers->AddComponent<TimeManager>();
        data = world.CreateObject("RelicDataManager")->AddComponent<RelicDataManager>();
        hud = managers->AddComponent<UIManager>();
        managers->AddComponent<PopupManager>();
        content::abilities::Register(world);
        content::abilities::AddRelicManager(world);
        relics = RelicManager::_this.get();
        offer = PopupRelicAcquire::_this.get();
        ASSERT_NE(relics, nullptr);
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
    }

    RelicDataScriptableObject& Asset(RelicTemper t) { return *relics->FindRelicDataScriptObj(t); }
    float V(RelicTemper t, size_t i) { return Asset(t)._listRelicValue.at(i); }
    float R(RelicTemper t, size_t i) { return Asset(t)._listReturnValue.at(i); }
};

}  // namespace qm
