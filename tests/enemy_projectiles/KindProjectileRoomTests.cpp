// The special projectiles in a real battle room: every one of the table, taken from the battle's
// pools by its number and fired by an enemy of the room at the player, flies and ends without
// an error; a totem's hit on the room's player deals its damage without its debuffs. Frames are
// 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/BulletManager.hpp"
#include "battle/Player.hpp"
#include "content/ContentRegistry.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "content/foundation/FoundationManagers.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace {

namespace fs = std::filesystem;
// Boots a whole world for each test from the content directory: a level scene, the game scene on
// top of it and three seconds of stepping, after which the bullet manager and one enemy are
// borrowed from it. Fire takes a projectile from the manager through its launch order, and Seconds
// steps the world so that it plays out. Error lines logged along the way gather in one list, which
// TearDown checks last, so a test can fail there although its own expectations held.
constexpr float kFrame = 1.0f / 60;

// A battle room of chapter 1, stepped for 3 s, with the errors of the run collected.
class SpecialProjectileRoom : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal that follows clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("qm_special_room_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        platform::WorldOptions o;
        o.seed = 3;
        o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.app.persistentDataPath = folder.string();
        world = std::make_unique<platform::World>(std::move(o));
        // The sink captures the fixture and writes into errors, so the world must be gone before
        // that list is.
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
        content::RegisterAll(*world);
        content::foundation::AddFoundationManagers(*world);
        platform::GameObject* scheduler = world->CreateObject("CoroutineManager");
        scheduler->AddComponent<qm::CoroutineManager>();
        // The scheduler is made before the scenes are loaded, so it has to be marked to outlive
        // the loads.
        world->DontDestroyOnLoad(scheduler);
        world->scenes().LoadSceneImmediate("LevelBuild_1chapter_re");
        world->scenes().LoadSceneImmediate("GameScene", platform::LoadSceneMode::Additive);
        // 180 frames for the scenes to start up; the manager and the enemy are looked up only
        // afterwards.
        Seconds(3);
        bullets = qm::BulletManager::_this.get();
        owner = world->FindObjectOfType<qm::Enemy>();
    }
    void TearDown() override {
        // Reset by hand because errors is declared after world and would be destroyed first; this
        // way errors logged during shutdown still reach a live list and are counted below.
        world.reset();
        fs::remove_all(folder);
        std::string all;
        for (const auto& e : errors) all += "  " + e + "\n";
        EXPECT_TRUE(errors.empty()) << all;
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) world->Step(kFrame);
    }
    // Aims from the owner's position along its forward, with the target point passed separately.
    // Gives null when the manager has no projectile for the number, so callers assert on the
    // result.
    qm::Bullet_Enemy_Parent* Fire(int no, const platform::Vector3& at) {
        qm::Bullet_Enemy_Parent* b = bullets->CreateProjectile_Enemy(no, 1);
        if (!b) return nullptr;
        b->Init();
        b->gameObject()->SetActive(true);
        b->SetInfo(owner->transform()->position(), owner->transform()->forward(), at, owner, owner->GetAtDmg(), 0, 0);
        // Only some projectiles carry a warning; it is set after SetInfo and before the movement
        // starts.
        if (b->_scrWarning) b->SetWarning(at);
        b->MoveStart();
        return b;
    }
    fs::path folder;
    std::unique_ptr<platform::World> world;
    std::vector<std::string> errors;
    qm::BulletManager* bullets = nullptr;
    qm::Enemy* owner = nullptr;
};

TEST_F(SpecialProjectileRoom, EveryNumberFliesAndEndsInABattleRoom) {
    ASSERT_NE(bullets, nullptr);
    ASSERT_NE(owner, nullptr) << "the room has an enemy to fire";
    platform::Transform* target = owner->GetTargetTrans();
    // An enemy without a target fires at a point 6 units along world z from itself.
    const platform::Vector3 at =
        target ? target->position() : owner->transform()->position() + platform::Vector3{0, 0, 6};
    std::vector<qm::Bullet_Enemy_Parent*> fired;
    for (const content::enemies::SpecialProjectile& p : content::enemies::SpecialProjectiles()) {
        if (!p.bRegistry) continue;
        qm::Bullet_Enemy_Parent* b = Fire(p.iBulletNo, at);
        ASSERT_NE(b, nullptr) << p.strTemplate;
        fired.push_back(b);
    }
    // All the projectiles are in flight together; 1200 frames leave room for the longest of them.
    Seconds(20);
    for (const qm::Bullet_Enemy_Parent* b : fired) {
        if (b->_iBulletNo == 203 || b->_iBulletNo == 10201) continue;  // the circling orb and a lone beam live on
        EXPECT_FALSE(b->gameObject()->activeSelf()) << b->_strTemplate << " ended";
    }
}

TEST_F(SpecialProjectileRoom, ATotemHitHurtsWithoutItsDebuffs) {
    ASSERT_NE(owner, nullptr);
    qm::Player* player = world->FindObjectOfType<qm::Player>();
    ASSERT_NE(player, nullptr);
    const auto slow = std::make_shared<qm::Debuffs>(qm::Debuffs{qm::EnemyProjectileAttribute::SLOW_MOVE, 0.3f, 2.0f});
    // The second case is the control: projectile 1 carries the same debuff and must pass it on,
    // which shows that the totem's 0 is not just a debuff that failed to apply.
    struct Case {
        int no;
        size_t debuffs;
    };
    for (const Case& c : {Case{content::enemies::kBulletTotem, 0}, Case{1, 1}}) {
        qm::Bullet_Enemy_Parent* b = Fire(c.no, player->transform()->position());
        ASSERT_NE(b, nullptr);
        // Set after Fire, whose SetInfo hands over the owner's own power.
        b->_bulletData._listDebuffs = {slow};
        b->_iPower = 5;
        // Cleared for each case, so that neither a debuff nor invincibility left by the first hit
        // can decide the second.
        player->_listDebuffs.clear();
        player->_bInvincible = false;
        const int hp = player->GetCurrentHp();
        b->DisableAction();  // the contact relay's hit on the player
        EXPECT_LT(player->GetCurrentHp(), hp) << c.no << ": the damage rules ran";
        EXPECT_EQ(player->_listDebuffs.size(), c.debuffs) << c.no;
        Seconds(3);
    }
}

}  // namespace
