// The stand-alone enemy components: a status with its HP bar, a destructible object and the
// sounds of one state.
#include <set>

#include "OldEnemySupport.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "devtools/EnemyStateSound.hpp"
#include "devtools/EnemyStatus.hpp"
#include "devtools/ObjString.hpp"

namespace oldenemy {
namespace {

// Puts each component through its life by direct calls and checks what it leaves in the world: HP
// bars, active flags, playing sounds. HP changes are signed amounts given to UseHp, negative for
// damage, and the timed effects (a bar's hiding, an object's removal) show after the world is
// stepped past their delay. Status and object are set up through Init or SetData before their
// first change of HP. The sound list and the serialized dictionary are plain values that need no
// object of their own.
class OldEnemyComponentTest : public OldEnemyFixture {
protected:
    // The row gives 100 HP and an attack of 7, which the expected figures below rest on. Locator 1
    // makes the status a boss, 0 a plain enemy.
    qm::EnemyStatus* Status(int locator) {
        auto* s = world->CreateObject("Status")->AddComponent<qm::EnemyStatus>();
        s->Init(std::make_shared<qm::EnemyData>(enemytest::EnemyRow(1001, 100, 7, 5)), locator);
        return s;
    }
};

TEST_F(OldEnemyComponentTest, StatusHealsToItsMaximumAndDiesOnce) {
    qm::EnemyStatus* s = Status(0);
    s->UseHp(-10);
    ASSERT_EQ(s->GetHp(), 90);
    // 90 + 30 would be 120; the sum is cut to 100.
    s->UseHp(30);
    EXPECT_EQ(s->GetHp(), 100) << "capped at the row's HP";
    ASSERT_TRUE(s->GetHpBar());
    EXPECT_FLOAT_EQ(s->GetHpBar()->_scrHPGage->GetGageForFill(), 1.0f) << "the bar shows full";
    // The pointer is taken before the fatal hit because the status drops its bar at death, and the
    // hidden bar object could not be reached through it afterwards.
    qm::CharacterUI* bar = s->GetHpBar();
    s->UseHp(-100);
    EXPECT_TRUE(s->IsDead());
    EXPECT_EQ(s->GetHp(), 0);
    EXPECT_FALSE(s->GetHpBar());
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "hidden at death";
    s->UseHp(50);
    EXPECT_EQ(s->GetHp(), 0) << "a dead status stays dead";

    EXPECT_EQ(s->GetAtDmg(), 0) << "no attack factor yet";
    s->SetAttackCoe(1.5f);
    EXPECT_EQ(s->GetAtDmg(), 10) << "1.5 x 7, truncated";
}

TEST_F(OldEnemyComponentTest, TheBarHidesTwoSecondsAfterTheLastHit) {
    qm::EnemyStatus* s = Status(0);
    s->UseHp(-10);
    qm::CharacterUI* bar = s->GetHpBar();
    ASSERT_TRUE(bar);
    StepSeconds(1.5f);
    s->UseHp(-10);
    EXPECT_EQ(s->GetHpBar(), bar) << "one bar, refilled";
    // Now 3.4 s after the first hit but 1.9 s after the second: the bar is still shown because the
    // second hit started the two seconds anew. The next 0.2 s pass that limit.
    StepSeconds(1.9f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(s->GetHpBar());
}

TEST_F(OldEnemyComponentTest, ABossStatusRefreshesTheBossBarOnEveryChangeTheFatalOneIncluded) {
    // The counter belongs to the shared UI object, so the test compares differences and not its
    // absolute value.
    const int base = ui->_iBossHpBarRefresh;
    qm::EnemyStatus* boss = Status(1);
    boss->UseHp(-40);
    boss->UseHp(10);
    // The boss has 100 - 40 + 10 = 70 HP left, so this hit kills it and must still refresh the
    // bar.
    boss->UseHp(-200);
    EXPECT_EQ(ui->_iBossHpBarRefresh - base, 3);
    qm::EnemyStatus* plain = Status(0);
    plain->UseHp(-40);
    EXPECT_EQ(ui->_iBossHpBarRefresh - base, 3);
}

TEST_F(OldEnemyComponentTest, AnObjectSwapsItsModelForTheEffectAtZeroAndGoesAfterItsDelay) {
    platform::GameObject* go = world->Instantiate(content::devtools::kObjectFixture);
    auto* object = go->GetComponent<qm::Enemy_Object>();
    // Sets 10 HP and an attack damage of 4.
    object->SetData(nullptr, 10, 4);
    EXPECT_EQ(object->AtkDmg, 4);
    object->UseHp(-10);
    EXPECT_FLOAT_EQ(object->Hp, 0);
    EXPECT_FALSE(object->_goModel->activeSelf()) << "0 counts as dead";
    EXPECT_TRUE(object->_goDeadEffect->activeSelf());
    object->UseHp(-5);
    EXPECT_FLOAT_EQ(object->Hp, 0) << "a dead object ignores hits";
    StepSeconds(0.45f);
    EXPECT_TRUE(go->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(go->activeSelf()) << "deactivated 0.5 s after its death";

    // Set up again before its removal: the new life is not cut short.
    go->SetActive(true);
    // This second life ends at once and starts a removal due after 0.5 s. The third SetData comes
    // 0.2 s later, and the full second stepped after it runs past that moment, so a removal still
    // pending would show.
    object->SetData(nullptr, 10, 4);
    object->UseHp(-20);
    StepSeconds(0.2f);
    object->SetData(nullptr, 10, 4);
    StepSeconds(1);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(object->_goModel->activeSelf());
}

TEST_F(OldEnemyComponentTest, StateSoundsPlayByIndexOrAtRandomAndNothingPastTheList) {
    qm::EnemyStateSound sounds;
    sounds._listSoundName = {qm::SoundNameFX::fx_slime_jump, qm::SoundNameFX::fx_slime_shoot};
    // The valid indexes are 0 and 1, so 2 is the first one past the end.
    sounds.PlaySoundIndex(2, {0, 0, 0});
    EXPECT_EQ(Playing("fx_slime_jump") + Playing("fx_slime_shoot"), 0);
    sounds.PlaySoundIndex(1, {0, 0, 0});
    EXPECT_EQ(Playing("fx_slime_shoot"), 1);
    std::set<std::string> heard;
    // If both entries are equally likely, twelve draws hear just one of them in about 1 run of
    // 2048 (2 x 0.5^12).
    for (int i = 0; i < 12; ++i) {
        StepSeconds(3);  // the last one has ended
        sounds.PlaySoundRandom({0, 0, 0});
        ASSERT_EQ(Playing("fx_slime_jump") + Playing("fx_slime_shoot"), 1);
        heard.insert(Playing("fx_slime_jump") ? "jump" : "shoot");
    }
    EXPECT_EQ(heard.size(), 2u) << "either entry may come";

    qm::EnemyStateSound none;
    // An empty list has no sound name to look for, so the number of audio sources is compared
    // instead.
    const int before = static_cast<int>(world->FindObjectsOfType<platform::AudioSource>().size());
    none.PlaySoundRandom({0, 0, 0});
    EXPECT_EQ(static_cast<int>(world->FindObjectsOfType<platform::AudioSource>().size()), before);
}

TEST(OldEnemyObjString, TheDictionaryIsRebuiltFromItsStoredArrays) {
    qm::ObjListString dict;
    dict[qm::EnemyState::IDLE] = {"a", "b"};
    dict[qm::EnemyState::DEAD] = {"c"};
    dict.OnBeforeSerialize();
    qm::ObjListString loaded;
    // Only the two arrays are handed over, so the entries of the loaded map can come from nowhere
    // but OnAfterDeserialize.
    loaded.m_keys = dict.m_keys;
    loaded.m_values = dict.m_values;
    loaded.OnAfterDeserialize();
    using Map = std::map<qm::EnemyState, std::vector<std::string>>;
    EXPECT_EQ(static_cast<const Map&>(loaded), static_cast<const Map&>(dict));
}

}  // namespace
}  // namespace oldenemy
