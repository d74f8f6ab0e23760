/*
 * Checks labels whose text follows a changing number. NumberRolling keeps its running rolls in a
 * static list and steps them on the StaticCoroutine host, so the tests look at the list and the
 * routine count as well as the text. The last test drives a label through TimeManager instead.
 */
#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/StaticCoroutine.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/ui/Text.hpp"

namespace qm::test {
namespace {

struct LabelFixture : CoreFixture {
    platform::Text* label = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        label = w->CreateObject("Gold")->AddComponent<platform::Text>();
    }
};

TEST_F(LabelFixture, RollsToTheTargetInAboutATenthOfASecond) {
    FunctionManager::NumberRolling(label, 12000, 2000, true, "");
    EXPECT_EQ(StaticCoroutine::_iCoroutineCount, 1);
    EXPECT_EQ(label->text(), "2,000");  // the first step runs at once, before any frame time
    // Five frames are 0.083 s, short of the tenth of a second; three more make 0.133 s, and the
    // finished roll must also have left the list.
    Steps(5, 1.0f / 60);
    EXPECT_NE(label->text(), "12,000");
    Steps(3, 1.0f / 60);
    EXPECT_EQ(label->text(), "12,000");
    EXPECT_TRUE(FunctionManager::_listRollingText.empty());
}

TEST_F(LabelFixture, ASecondCallUpdatesTheRunningEntry) {
    w->Step(0.01f);  // a frame time for the first step
    FunctionManager::NumberRolling(label, 100, 0, false, " pts");
    // The same label must not get a second routine: the running one takes over the new target 50
    // and never settles on 100.
    FunctionManager::NumberRolling(label, 50, 10, false, " pts");
    EXPECT_EQ(StaticCoroutine::_iCoroutineCount, 1);
    ASSERT_EQ(FunctionManager::_listRollingText.size(), 1u);
    Steps(20, 0.01f);
    EXPECT_EQ(label->text(), "50 pts");
    // A new target on the other side: the roll ends at its next test and jumps there.
    FunctionManager::NumberRolling(label, 1000, 0, false, "");
    // The roll was rising from 0 towards 1000, so -5 lies behind it and counting on upwards would
    // never meet it.
    FunctionManager::NumberRolling(label, -5, 0, false, "");
    Steps(3, 0.01f);
    EXPECT_EQ(label->text(), "-5");
}

TEST_F(LabelFixture, TimeScaleLabelShowsTheDefaultNumberText) {
    w->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
    auto* tm = w->CreateObject("TimeManager")->AddComponent<TimeManager>();
    tm->_textTimeScale = label;
    Step(0.5f);
    // Whole values show without decimals: 1 here and 0 when paused.
    EXPECT_EQ(label->text(), "1");
    tm->Slow(2.5f, 0.5f);
    Steps(2, 0.5f);
    EXPECT_EQ(label->text(), "0.5");
    tm->Pause();
    Step(0.5f);
    EXPECT_EQ(label->text(), "0");
}

}  // namespace
}  // namespace qm::test
