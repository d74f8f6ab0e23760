// The prototype's script data: state sequences, their ends, the links of steps to state
// entries and the random-group draws.
#include "OldEnemySupport.hpp"
#include "devtools/EnemyPatternTest.hpp"

namespace oldenemy {
namespace {

using P = qm::EnemyPattern;
using S = qm::EnemyState;

// Covers the script data at two levels: the state sequence of a single entry, then whole scripts
// whose steps are linked to such entries by Init. An entry is walked with GetCurrentEnemyState,
// NextEnemyState and IsEnemyStateEnd. Steps may carry a random group and a chance, and IsIterSkip
// decides at a visit whether the group plays and which member comes back. Steps of one kind share
// one entry, so its position in the sequence is shared as well.
TEST(OldEnemyPatternData, EachKindExpandsToItsStatesAndEndsAtItsLast) {
    const std::vector<std::pair<P, std::vector<S>>> cases{
        {P::IDLE, {S::IDLE}},
        {P::PATROL, {S::PATROL}},
        {P::MOVE, {S::MOVE}},
        {P::ATK01, {S::PRE_ATK01, S::ATK01, S::ATK01_END}},
        {P::ATK02, {S::PRE_ATK02, S::ATK02, S::ATK02_END}},
        {P::ATK03, {S::PRE_ATK03, S::ATK03, S::ATK03_END}},
        {P::ATK04, {S::PRE_ATK04, S::ATK04, S::ATK04_END}},
        {P::ATK06, {S::PRE_ATK06, S::ATK06, S::ATK06_END}},
    };
    for (const auto& [kind, states] : cases) {
        qm::EnemyStateData e;
        e._enemyPattern = kind;
        e.SetState();
        e.SetState();  // made anew, not appended
        EXPECT_EQ(e.ListState, states) << static_cast<int>(kind);
        std::vector<S> walked{e.GetCurrentEnemyState()};
        // The end check is more than a query: when it answers true it also sets the count back to
        // 0. It therefore has to come after the current state was read, and once per visit.
        while (!e.IsEnemyStateEnd()) {
            e.NextEnemyState();
            walked.push_back(e.GetCurrentEnemyState());
        }
        EXPECT_EQ(walked, states);
        EXPECT_EQ(e.iStateCount, 0) << "the end rewinds for the next visit";
    }
}

class OldEnemyGroupTest : public OldEnemyFixture {
protected:
    static qm::EnemyPatternData2 Step(P kind, int group, float chance) {
        qm::EnemyPatternData2 s;
        s._enemyPattern = kind;
        s._iRandomGroup = group;
        s._fRandomChance = chance;
        return s;
    }
    // One state entry is made for each of four kinds, so a script may use those kinds in any
    // number of steps. Both lists are filled before Init, which links each step to the entry of
    // its kind.
    qm::EnemyPatternTest* Make(std::vector<qm::EnemyPatternData2> script) {
        auto* p = world->CreateObject("Pattern")->AddComponent<qm::EnemyPatternTest>();
        for (P kind : {P::IDLE, P::ATK01, P::ATK02, P::ATK03}) {
            qm::EnemyStateData e;
            e._enemyPattern = kind;
            p->_listEnemyStateData.push_back(e);
        }
        p->_listEnemyPatternData = std::move(script);
        p->Init();
        return p;
    }
    // How often, of n visits, the step plays.
    static int Plays(qm::EnemyPatternTest* p, qm::EnemyPatternData2* step, int n) {
        // A null result means the visit is skipped. Whichever member comes back counts as a play,
        // even when it is not the step passed in.
        int plays = 0;
        for (int i = 0; i < n; ++i)
            if (p->IsIterSkip(step)) ++plays;
        return plays;
    }
};

TEST_F(OldEnemyGroupTest, AGroupedStepPlaysWithItsGroupsTotalChance) {
    // The groups add up to 0.3 + 0.2 = 0.5 for group 1, 0.6 + 0.6 = 1.2 for group 2 and 0 for
    // group 3; group 0 means no group.
    qm::EnemyPatternTest* p = Make({Step(P::IDLE, 0, 0), Step(P::ATK01, 1, 0.3f), Step(P::ATK02, 1, 0.2f),
                                    Step(P::ATK03, 2, 0.6f), Step(P::ATK01, 2, 0.6f), Step(P::IDLE, 3, 0)});
    auto& s = p->_listEnemyPatternData;
    EXPECT_EQ(p->IsIterSkip(&s[0]), &s[0]) << "an ungrouped step always plays";
    for (int k : {1, 2}) {
        const int plays = Plays(p, &s[k], 2000);
        // At a chance of one half, 2000 visits spread by about 22 around 1000, so the margin of 90
        // is about four times that.
        EXPECT_NEAR(plays, 1000, 90) << "group 1 (0.3 + 0.2) plays step " << k << " half the time";
    }
    EXPECT_EQ(Plays(p, &s[3], 500), 500) << "chances adding up past 1 never skip";
    EXPECT_EQ(Plays(p, &s[5], 500), 0) << "chances adding up to 0 always skip";
    // The drawn member comes back, not necessarily the step asked about.
    int others = 0;
    for (int i = 0; i < 400; ++i)
        if (qm::EnemyPatternData2* got = p->IsIterSkip(&s[1]); got == &s[2]) ++others;
    EXPECT_GT(others, 0);
}

TEST_F(OldEnemyGroupTest, OneStateEntryServesEveryStepOfItsKindAndASecondInitOnlyRewinds) {
    qm::EnemyPatternTest* p = Make({Step(P::ATK01, 1, 0.5f), Step(P::IDLE, 0, 0), Step(P::ATK01, 1, 0.5f)});
    auto& s = p->_listEnemyPatternData;
    ASSERT_TRUE(s[0].EnemyStateData);
    EXPECT_EQ(s[0].EnemyStateData, s[2].EnemyStateData);
    EXPECT_EQ(s[0].EnemyStateData->_enemyPattern, P::ATK01);
    const auto iter = p->IterPattern;
    // The entry is moved off its first state so that the rewind by the second Init can be seen.
    s[0].EnemyStateData->NextEnemyState();
    p->Init();
    EXPECT_EQ(p->IterPattern, iter) << "one iterator for the component's life";
    // A second Init that added to the group again would give 4 here, and the state list below
    // would hold 6 instead of 3.
    EXPECT_EQ(p->_dicEnemyPatternRandomGroup.at(1).size(), 2u) << "each grouped step once";
    EXPECT_EQ(s[0].EnemyStateData->iStateCount, 0);
    EXPECT_EQ(s[0].EnemyStateData->ListState.size(), 3u);
    p->StartPattern();
    EXPECT_EQ(p->_currentPattern, &s[0]);
}

}  // namespace
}  // namespace oldenemy
