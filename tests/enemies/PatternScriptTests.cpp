// The pattern script: the expansion of an entry into states, the walk over the list with its
// restarts, and the personal and group skips.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "enemies/EnemyPatternData.hpp"
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"
#include "platform/core/World.hpp"

namespace {

using qm::EnemyPattern;
using qm::EnemyPatternData;
using qm::EnemyPatternType;
using S = qm::EnemyState;

// Only the three listed fields are set and the rest keep their defaults; tests that need a random
// flag, a value list or a fire list add it to the returned copy. The states are not built here: a
// test that walks a lone entry must call SetState first.
EnemyPatternData Entry(EnemyPattern p, int repeat = 0, bool onlyAtk = false) {
    EnemyPatternData e;
    e._ePattern = p;
    e._iRepeatCount = repeat;
    e._bOnlyAtkRepeat = onlyAtk;
    return e;
}

TEST(PatternScript, ExpansionOfAnEntry) {
    struct Case {
        EnemyPattern pattern;
        int repeat;
        bool onlyAtk;
        std::vector<S> script;
    };
    // A count repeats the whole entry, so ATK01 x2 gives its three states twice, six in total.
    // With the attack-only flag just the middle state repeats: ATK03 x3 gives 1 + 3 + 1 = 5.
    // Counts of 0 and -1 still give one pass for IDLE and PATROL, while ATK04, or IDLE with the
    // attack-only flag, expands to nothing.
    const std::vector<Case> cases{
        {EnemyPattern::IDLE, 0, false, {S::IDLE}},
        {EnemyPattern::IDLE, 1, false, {S::IDLE}},
        {EnemyPattern::IDLE, 2, false, {S::IDLE, S::IDLE}},
        {EnemyPattern::PATROL, -1, false, {S::PATROL}},
        {EnemyPattern::ATK02, 1, false, {S::PRE_ATK02, S::ATK02, S::ATK02_END}},
        {EnemyPattern::ATK01, 2, false, {S::PRE_ATK01, S::ATK01, S::ATK01_END, S::PRE_ATK01, S::ATK01, S::ATK01_END}},
        {EnemyPattern::ATK03, 3, true, {S::PRE_ATK03, S::ATK03, S::ATK03, S::ATK03, S::ATK03_END}},
        {EnemyPattern::ATK01, 1, true, {S::PRE_ATK01, S::ATK01_END}},  // a count of 1 gives no attack state
        {EnemyPattern::ATK04, 1, false, {}},
        {EnemyPattern::IDLE, 2, true, {}},
    };
    for (const Case& c : cases) {
        EnemyPatternData e = Entry(c.pattern, c.repeat, c.onlyAtk);
        e.SetState();
        EXPECT_EQ(e.GetState(), c.script) << qm::ToName(c.pattern) << " x" << c.repeat << (c.onlyAtk ? " attack-only" : "");
    }
}

TEST(PatternScript, WalkingAnEntryEndsAtItsLastStateWithTheIndexBackAtZero) {
    EnemyPatternData e = Entry(EnemyPattern::ATK01, 1);
    e.SetState();
    std::vector<S> seen{e.GetCurrentEnemyState()};
    // Three states need two advances. The last state has to be recorded before the end is
    // reported, because by then the index is back at 0 and the entry can be walked again without a
    // reset by the caller.
    while (!e.IsEnemyStateEnd()) {
        e.NextEnemyState();
        seen.push_back(e.GetCurrentEnemyState());
    }
    EXPECT_EQ(seen, (std::vector<S>{S::PRE_ATK01, S::ATK01, S::ATK01_END}));
    EXPECT_EQ(e.iStateCount, 0);
    EnemyPatternData one = Entry(EnemyPattern::IDLE);
    one.SetState();
    one.iStateCount = 5;  // a one-state list is that state whatever the index
    EXPECT_EQ(one.GetCurrentEnemyState(), S::IDLE);
    EXPECT_TRUE(one.IsEnemyStateEnd());
}

TEST(PatternScript, InvalidPatternDataIsNamed) {
    struct Case {
        std::vector<EnemyPatternData> list;
        const char* why;
    };
    // No value list is given, which the HIDE type needs: the complaint is about its value 0.
    EnemyPatternData hide = Entry(EnemyPattern::PATROL);
    hide._ePatternType = EnemyPatternType::HIDE;
    EnemyPatternData fire = Entry(EnemyPattern::ATK01);
    fire._listFireClass = {qm::FireClass{1, 5, 2, 90, 0}};
    EnemyPatternData random = Entry(EnemyPattern::ATK02);
    random._bRandomPattern = true;
    const std::vector<Case> cases{{{}, "empty"},
                                  {{Entry(EnemyPattern::ATK05)}, "no state"},
                                  {{hide}, "value 0"},
                                  {{fire}, "fire point 2"},
                                  {{random}, "chance"}};
    // The reason is matched as a substring, so the wording around it is free to change.
    for (const Case& c : cases) EXPECT_NE(qm::ValidatePatternList(c.list, 1).find(c.why), std::string::npos) << c.why;
    // The counter-check: an empty string is how the validator says that a list is usable.
    EXPECT_EQ(qm::ValidatePatternList({Entry(EnemyPattern::PATROL), Entry(EnemyPattern::ATK01)}, 1), "");
}

// A pattern engine on a bare object: no agent, no animator, no row; the script only.
class PatternWalk : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WorldOptions o;
        // A fixed seed makes the random draws, and so the counted shares below, the same on every
        // run.
        o.seed = 11;
        world = std::make_unique<platform::World>(std::move(o));
        slime = world->CreateObject("Slime")->AddComponent<qm::Enemy_Slime_Pattern_Gather>();
        slime->_bTraceStates = false;
    }
    // The order matters: the list must be in place before SetPattern prepares it, and SetIter then
    // puts the walk on the first entry. SetState is not called on the entries here, since the
    // engine expands them itself.
    void Start(std::vector<EnemyPatternData> list) {
        slime->_listPattern = std::move(list);
        slime->SetPattern();
        slime->SetIter();
    }
    // The script states visited by `n` advances from the start.
    std::vector<S> Walk(int n) {
        // The state before the first advance is recorded too, so the result holds n + 1 states.
        // The walk goes on from wherever the script stands and does not rewind it.
        std::vector<S> out{slime->_currentPattern->GetCurrentEnemyState()};
        for (int i = 0; i < n; ++i) {
            slime->IteratorCheck();
            out.push_back(slime->_currentPattern->GetCurrentEnemyState());
        }
        return out;
    }
    std::unique_ptr<platform::World> world;
    qm::Enemy_Slime_Pattern_Gather* slime = nullptr;
};

TEST_F(PatternWalk, EntriesRunInOrderAndTheListRestarts) {
    Start({Entry(EnemyPattern::IDLE, 2), Entry(EnemyPattern::ATK01, 1, true), Entry(EnemyPattern::PATROL)});
    EXPECT_EQ(slime->_strCurrentPattern, "IDLE");
    // IDLE x2 gives two states, the attack-only ATK01 with a count of 1 gives its wind-up and end,
    // and PATROL gives one. The fifth advance is therefore the one that wraps to IDLE.
    EXPECT_EQ(Walk(5), (std::vector<S>{S::IDLE, S::IDLE, S::PRE_ATK01, S::ATK01_END, S::PATROL, S::IDLE}));
    EXPECT_EQ(slime->_strCurrentPattern, "IDLE");
    EXPECT_EQ(slime->_iterPattern, 0);
}

TEST_F(PatternWalk, GroupDrawRunsOneAttackOrAllOfThem) {
    auto random = [](EnemyPattern p, float w) {
        // Attack-only with a count of 1 expands to two states, one of them the end state, so
        // counting end states below counts attacks.
        EnemyPatternData e = Entry(p, 1, true);
        e._bRandomPattern = true;
        e._listValue = {w};
        return e;
    };
    Start({Entry(EnemyPattern::PATROL), random(EnemyPattern::ATK01, 0.2f), random(EnemyPattern::ATK02, 0.3f),
           random(EnemyPattern::ATK03, 0.1f)});
    ASSERT_EQ(slime->_listPatternChance.size(), 4u);
    // The three weights add up to 0.6. The fourth slot holds the rest, 1 - 0.6 = 0.4, which is the
    // chance that the whole group runs.
    EXPECT_NEAR(slime->_listPatternChance[3], 0.4f, 1e-5f);
    // Each loop: PATROL, then the attacks the draw lets run, back at PATROL.
    std::map<int, int> attacksPerLoop;
    const int loops = 2000;
    for (int loop = 0; loop < loops; ++loop) {
        int attacks = 0;
        // The index is 0 when a loop starts, so the condition has to be tested after the first
        // advance; a plain while would end at once.
        do {
            slime->IteratorCheck();
            if (slime->_currentPattern->GetCurrentEnemyState() == S::ATK01_END ||
                slime->_currentPattern->GetCurrentEnemyState() == S::ATK02_END ||
                slime->_currentPattern->GetCurrentEnemyState() == S::ATK03_END)
                ++attacks;
        } while (slime->_iterPattern != 0);
        ++attacksPerLoop[attacks];
    }
    EXPECT_EQ(attacksPerLoop.size(), 2u) << "one attack or all three, never two";
    // Over 2000 loops a share of 0.4 has a standard deviation of about 0.011, so the margin of
    // 0.04 is more than three times that.
    EXPECT_NEAR(attacksPerLoop[3] / static_cast<double>(loops), 0.4, 0.04);
    EXPECT_NEAR(attacksPerLoop[1] / static_cast<double>(loops), 0.6, 0.04);
}

TEST_F(PatternWalk, ASkippedLastEntryLeadsStraightToTheRestart) {
    EnemyPatternData never = Entry(EnemyPattern::ATK01, 1);
    never._bRandomPatternPersonal = true;
    // A personal chance of 0 makes the entry one that is passed over at each visit.
    never._listValue = {0};
    Start({Entry(EnemyPattern::IDLE), never});
    // One advance both passes over the attack and restarts the list, so no extra step or gap shows
    // between two IDLE states.
    EXPECT_EQ(Walk(3), (std::vector<S>{S::IDLE, S::IDLE, S::IDLE, S::IDLE}));
    EXPECT_EQ(never.iStateCount, 0);
}

}  // namespace
