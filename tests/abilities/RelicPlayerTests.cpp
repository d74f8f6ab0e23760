// Relics on a real player: stat changes reach the player's getters, missing HP scales the
// by-HP part, the maximum HP keeps its fraction, and a proc fires once per reuse time.
#include "battle/PlayerFixture.hpp"
#include "content/abilities/Register.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm::test {
namespace {

using T = RelicTemper;

class RelicPlayer : public PlayerWorld {
  protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        relics->_listRelicValueData = content::abilities::RelicValueAssets();
        for (const RelicData& row : JsonDataManager::CurrentTables()->listRelicData) {
            RelicData copy = row;
            if (auto it = GameDataDefine::_dicRelic.find(row.No); it != GameDataDefine::_dicRelic.end())
                copy.Type_enum = it->second;
            relics->_listRelicDataClone.push_back(copy);
        }
        StartBattle();
        relics->Init();
    }
    float V(T t, size_t i) { return relics->FindRelicDataScriptObj(t)->_listRelicValue.at(i); }
};

TEST_F(RelicPlayer, StatsReachThePlayersGettersAndMissingHpScalesTheByHpPart) {
    const float attackRate = player->GetAttackRate();
    relics->AcquireRelic(T::ATK_BOOST);
    EXPECT_NEAR(player->GetAttackRate() - attackRate, V(T::ATK_BOOST, 0), 1e-5f);

    relics->AcquireRelic(T::AT_BY_HP);
    EXPECT_NEAR(relics->GetRelicAtRate(), V(T::ATK_BOOST, 0), 1e-5f) << "full HP";
    player->SetHp(player->GetHpMax() / 2);
    EXPECT_NEAR(relics->GetRelicAtRate(), V(T::ATK_BOOST, 0) + V(T::AT_BY_HP, 0) * player->GetHpRateReverse(), 1e-5f);

    // The maximum HP grows and the bar keeps its fraction.
    const float fraction = player->GetHpRate();
    const int32_t before = player->GetHpMax();
    relics->AcquireRelic(T::HP_BOOST);
    EXPECT_GT(player->GetHpMax(), before);
    EXPECT_NEAR(player->GetHpRate(), fraction, 0.01f);
}

// HP follows each change of the maximum once: the elixir ends at its new full HP, and a card
// shuffle whose draw raises the maximum keeps the bar's fraction, never over the maximum.
TEST_F(RelicPlayer, HpIsRescaledOncePerChange) {
    const int32_t before = player->GetHpMax();
    relics->AcquireRelic(T::UNSTABLE_ELIXIR);
    EXPECT_LT(player->GetHpMax(), before);
    EXPECT_EQ(player->GetCurrentHp(), player->GetHpMax()) << "the elixir heals to the new full HP";

    relics->FindRelicDataScriptObj(T::CARD_SHUFFLE)->_listRelicValue = {106};  // always draws HP_BOOST
    player->SetHp(player->GetHpMax() / 2);
    const float fraction = player->GetHpRate();
    const int32_t oldMax = player->GetHpMax();
    relics->AcquireRelic(T::CARD_SHUFFLE);
    ASSERT_EQ(relics->_eCardShuffleRelic, T::HP_BOOST);
    EXPECT_GT(player->GetHpMax(), oldMax);
    EXPECT_NEAR(player->GetHpRate(), fraction, 0.01f) << "scaled once, not by the square of the ratio";

    player->SetHp(player->GetHpMax());
    relics->WhenMoveNextStage();  // the next room's draw: the same kind goes and comes back
    EXPECT_LE(player->GetCurrentHp(), player->GetHpMax());
    EXPECT_NEAR(player->GetHpRate(), 1.0f, 0.01f);
}

TEST_F(RelicPlayer, ProcFiresOncePerReuseTime) {
    relics->AcquireRelic(T::JUDGEMENT);
    auto& returned = relics->FindRelicDataScriptObj(T::JUDGEMENT)->_listReturnValue;
    returned[3] = 1;  // every shot rolls a judgement
    relics->FindRelicDataScriptObj(T::JUDGEMENT)->_fReuseTime = 2;
    auto judgements = [&] {  // fired ones; a gated proc leaves its object free
        int n = 0;
        for (auto& r : relics->_listRelicPrefClone) n += r && r->_eTemper == T::JUDGEMENT && r->gameObject()->activeSelf();
        return n;
    };
    relics->WhenPlayerFire();
    Step(60);
    relics->WhenPlayerFire();
    EXPECT_EQ(judgements(), 1) << "1 s later: cooling";
    Step(66);
    relics->WhenPlayerFire();
    EXPECT_EQ(judgements(), 2) << "2.1 s after the first";
    EXPECT_EQ(relics->_listRelicPrefClone.back()->GetAt(),
              static_cast<int32_t>(returned[0] * static_cast<float>(player->GetRelicAttack())));
}

}  // namespace
}  // namespace qm::test
