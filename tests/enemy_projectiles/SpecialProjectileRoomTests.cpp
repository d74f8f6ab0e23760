// The special projectiles in a real battle room: every one of the table, taken from the battle's
// pools by its number and fired by an enemy of the room at the player, flies and ends without
// an error. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/BulletManager.hpp"
#include "content/ContentRegistry.hpp"
#include "content/enemies/SpecialProjectileTemplates.hpp"
#include "content/foundation/FoundationManagers.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

// Fires the whole table at once in one room, so the shots also run beside each other. Logged
// errors are gathered along the way and judged at the end.
TEST(SpecialProjectileRoom, EveryNumberFliesAndEndsInABattleRoom) {
    // The process id keeps the save folders of test runs going on side by side apart.
    const fs::path folder = fs::temp_directory_path() / ("qm_special_room_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> errors;
    {
        // The world lives in an inner block: it is gone before its save folder is removed, while
        // the error list outlives it and can still take what is logged during its destruction.
        platform::WorldOptions o;
        o.seed = 3;
        o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.app.persistentDataPath = folder.string();
        platform::World world(std::move(o));
        world.SetLogSink([&](platform::LogLevel level, std::string_view text) {
            // Only errors count here; warnings pass. The text is a view, so it is copied into the
            // list.
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
        content::RegisterAll(world);
        content::foundation::AddFoundationManagers(world);
        platform::GameObject* scheduler = world.CreateObject("CoroutineManager");
        scheduler->AddComponent<qm::CoroutineManager>();
        // Without this the first scene load, which replaces the current scene, would take the
        // scheduler with it.
        world.DontDestroyOnLoad(scheduler);
        world.scenes().LoadSceneImmediate("LevelBuild_1chapter_re");
        // Additive, so the level loaded just before stays.
        world.scenes().LoadSceneImmediate("GameScene", platform::LoadSceneMode::Additive);
        // 3 s for the room to get going before anything is looked up in it.
        for (int i = 0; i < 180; ++i) world.Step(kFrame);

        qm::BulletManager* bullets = qm::BulletManager::_this.get();
        ASSERT_NE(bullets, nullptr);
        qm::Enemy* owner = world.FindObjectOfType<qm::Enemy>();
        ASSERT_NE(owner, nullptr) << "the room has an enemy to fire";
        platform::Transform* target = owner->GetTargetTrans();
        // An enemy may have no target yet; the shots then aim 6 units along z from it.
        const platform::Vector3 at = target ? target->position() : owner->transform()->position() + platform::Vector3{0, 0, 6};
        std::vector<qm::Bullet_Enemy_Parent*> fired;
        for (const content::enemies::SpecialProjectile& p : content::enemies::SpecialProjectiles()) {
            // Entries not marked for the registry are left out, as they are not fetched by number.
            if (!p.bRegistry) continue;
            qm::Bullet_Enemy_Parent* b = bullets->CreateProjectile_Enemy(p.iBulletNo, 1);
            ASSERT_NE(b, nullptr) << p.strTemplate;
            const platform::Vector3 from = owner->transform()->position();
            b->Init();
            b->gameObject()->SetActive(true);
            b->SetInfo(from, owner->transform()->forward(), at, owner, owner->GetAtDmg(), 0, 0);
            // The warning is set after the flight data and before the movement starts, and only
            // where the projectile has one.
            if (b->_scrWarning) b->SetWarning(at);
            b->MoveStart();
            fired.push_back(b);
        }
        // 1200 frames, which is 20 s for all the flights and their end times.
        for (int i = 0; i < 60 * 20; ++i) world.Step(kFrame);
        // An ended projectile is switched off, not destroyed, so these pointers can still be read.
        for (const qm::Bullet_Enemy_Parent* b : fired)
            if (b->_iBulletNo != 203 && b->_iBulletNo != 10201)  // the circling orb and a lone beam live on
                EXPECT_FALSE(b->gameObject()->activeSelf()) << b->_strTemplate << " ended";
    }
    fs::remove_all(folder);
    std::string all;
    // All errors are joined into one message, so a single failure shows the whole list.
    for (const auto& e : errors) all += "  " + e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

}  // namespace
