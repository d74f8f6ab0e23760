#pragma once
// The battle world of the enemy tests with what the older engines use besides: the fixture
// templates, an audio manager (plays are read back from the playing sources), a time manager,
// the projectile manager and a warning pool. Frames are 1/60 s.
#include <string>

#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "content/devtools/OldEnemyTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/audio/AudioSource.hpp"

namespace oldenemy {

using enemytest::kFrame;

class OldEnemyFixture : public enemytest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        content::devtools::RegisterOldEnemyTemplates(*world);
        content::devtools::BuildFixtureStage(*world);
        {
            platform::World::BuildScope scope(*world);
            platform::GameObject* extra = world->CreateObject("DevManagers");
            audio = extra->AddComponent<qm::AudioManager>();
            time = extra->AddComponent<qm::TimeManager>();
        }
        bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
        bullets->gameObject()->AddComponent<qm::BulletDataManager>();
        content::enemies::AddEnemyBullets(*world);
        stages->_bStageStart = true;  // the room runs unless a test holds it
        world->Step(kFrame);
    }

    // Sources now playing the clip of that name.
    int Playing(const std::string& clip) const {
        int n = 0;
        for (platform::AudioSource* s : world->FindObjectsOfType<platform::AudioSource>())
            if (s->isPlaying() && s->clip() && s->clip()->name == clip) ++n;
        return n;
    }

    qm::AudioManager* audio = nullptr;
    qm::TimeManager* time = nullptr;
    qm::BulletManager* bullets = nullptr;
};

}  // namespace oldenemy
