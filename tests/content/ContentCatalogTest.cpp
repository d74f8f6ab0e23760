// Every registered object template and every registered scene, built and stepped at the game's
// frame rate: none may log an error, leave an object outside the parent it was given or outside a
// canvas it draws on, or send an animation event or a named call that nothing on the object answers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/ContentRegistry.hpp"
#include "content/foundation/FoundationManagers.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiFactory.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 10;

// Warnings that mean a call by name reached nothing.
bool Unanswered(std::string_view text) {
    return text.find("no method") != std::string_view::npos || text.find("no routine") != std::string_view::npos ||
           text.find("has no receiver") != std::string_view::npos;
}

class ContentCatalog : public ::testing::Test {
protected:
    void TearDown() override {
        world.reset();
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }

    // A fresh app run: a World on the packaged content with every folder's content registered.
    void NewWorld() {
        world.reset();
        static std::atomic<int> counter{0};
        if (folder.empty())
            folder = fs::temp_directory_path() / ("qm_catalog_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        platform::WorldOptions o;
        o.seed = 7;
        o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.app.persistentDataPath = folder.string();
        world = std::make_unique<platform::World>(std::move(o));
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error || (level == platform::LogLevel::Warning && Unanswered(text)))
                faults.push_back(context + ": " + std::string(text));
        });
        content::RegisterAll(*world);
    }

    // What the app's first title start leaves kept: the foundations' managers and the routine scheduler.
    void AppStarted() {
        content::foundation::AddFoundationManagers(*world);
        auto* scheduler = world->CreateObject("CoroutineManager");
        scheduler->AddComponent<qm::CoroutineManager>();
        world->DontDestroyOnLoad(scheduler);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }

    std::vector<platform::GameObject*> Roots() const {
        std::vector<platform::GameObject*> roots;
        world->ForEachObject([&](platform::GameObject* go) {
            if (!go->transform()->parent()) roots.push_back(go);
        });
        return roots;
    }

    // Every drawn UI element lies under a canvas.
    void ExpectCanvasAboveEveryGraphic() {
        world->ForEachObject([&](platform::GameObject* go) {
            if (go->GetComponent<platform::Graphic>() && !go->GetComponentInParent<platform::Canvas>())
                faults.push_back(context + ": \"" + go->name() + "\" draws without a canvas above it");
        });
    }

    std::string Faults() const {
        std::string s;
        for (const auto& f : faults) s += "  " + f + "\n";
        return s;
    }

    fs::path folder;
    std::unique_ptr<platform::World> world;
    std::string context;
    std::vector<std::string> faults;

    // Instantiates every registered template under a canvas and steps it; the faults go to `faults`.
    void CheckEveryTemplate() {
        AppStarted();
        platform::Canvas* host = platform::UiFactory::CreateCanvas(*world, "TemplateHost");
        Steps(1);
        const auto names = world->TemplateNames();
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            context = "template \"" + name + "\"";
            const std::size_t roots = Roots().size();
            platform::GameObject* go = world->Instantiate(name, host->transform());
            if (!go) {
                faults.push_back(context + ": no object");
                continue;
            }
            if (go->transform()->parent() != host->transform()) faults.push_back(context + ": not under the given parent");
            if (Roots().size() != roots) faults.push_back(context + ": made objects outside the given parent");
            Steps(kFrames);
            ExpectCanvasAboveEveryGraphic();
            world->Destroy(go);
            Steps(1);
        }
    }
};

TEST_F(ContentCatalog, EveryTemplateInstantiatesUnderItsParentAndRunsClean) {
    NewWorld();
    CheckEveryTemplate();
    EXPECT_TRUE(faults.empty()) << Faults();
}

// A component that asks for a method nothing on its object has.
struct CallsTheUnknown : platform::Component {
    void Start() override { Invoke("NoSuchMethod", 0.0f); }
};

TEST_F(ContentCatalog, TheCheckSeesEachKindOfFault) {
    NewWorld();
    world->RegisterTemplate("Z_Orphan", [](platform::World& w, platform::Transform*) { return w.CreateObject("Orphan"); });
    world->RegisterTemplate("Z_Stray", [](platform::World& w, platform::Transform* parent) {
        w.CreateObject("Stray");
        return w.CreateObject("Kept", parent);
    });
    world->RegisterTemplate("Z_Unanswered", [](platform::World& w, platform::Transform* parent) {
        platform::GameObject* go = w.CreateObject("Caller", parent);
        go->AddComponent<CallsTheUnknown>();
        return go;
    });
    world->RegisterTemplate("Z_Erring", [](platform::World& w, platform::Transform* parent) {
        w.Instantiate("Z_Missing", parent);
        return w.CreateObject("Erring", parent);
    });
    CheckEveryTemplate();
    const std::string all = Faults();
    for (const char* expected : {"template \"Z_Orphan\": not under the given parent", "template \"Z_Stray\": made objects outside",
                                 "template \"Z_Unanswered\": no method \"NoSuchMethod\"",
                                 "template \"Z_Erring\": no object template \"Z_Missing\""})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin\n" << all;
    EXPECT_EQ(faults.size(), 5u) << all;  // the orphan is also a stray root
}

TEST_F(ContentCatalog, EveryRegisteredSceneBuildsAndRunsClean) {
    NewWorld();
    const auto names = world->scenes().RegisteredNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        NewWorld();
        context = "scene \"" + name + "\"";
        // The app starts at the title; every other scene is reached from it.
        if (name != "TitleScene") AppStarted();
        // The battle scene (and the developer scene in its place) always comes with a chapter's
        // level, as the loading scene brings them.
        if (name == "GameScene" || name == "EnemyTestScene") {
            world->scenes().LoadSceneImmediate("LevelBuild_1chapter_re");
            world->scenes().LoadSceneImmediate(name, platform::LoadSceneMode::Additive);
        } else {
            world->scenes().LoadSceneImmediate(name);
        }
        ExpectCanvasAboveEveryGraphic();
        Steps(kFrames);
        ExpectCanvasAboveEveryGraphic();
    }
    world.reset();
    EXPECT_TRUE(faults.empty()) << Faults();
}

}  // namespace
