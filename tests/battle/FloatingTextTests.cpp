// Floating texts: the damage-number pool that grows past its first ten and takes the extras
// back, the critical colour, the random start height and the pause that holds texts on screen.
#include "battle/FloatingText.hpp"
#include "battle/RunTestSupport.hpp"
#include "battle/TextEffectManager.hpp"
#include "platform/render/Camera.hpp"

namespace qm::test {
namespace {

// The fixture adds a main camera and a TextEffectManager, then the tests request texts and count
// which are shown and which are free. Damage numbers move from a free list to an in-use list and
// back when they hide, and extras join the free list. Plain and debuff texts stay in their own
// lists, where being active marks them as taken. Durations follow the scaled game time, so a time
// scale of 0 freezes every shown text.
class FloatingTextTest : public RunFixture {
protected:
    TextEffectManager* texts = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        auto* cam = w->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<platform::Camera>();
        cam->transform()->SetPosition({0, 10, -10});
        cam->transform()->LookAt(platform::Vector3(0, 0, 0));
        // The tagged camera exists before the manager is added, and the frame that follows lets
        // the manager start before its pointer is taken.
        content::battle::AddTextEffectManager(*w);
        Frame();
        texts = TextEffectManager::_this.get();
    }
    // A list's size says nothing about what is on screen, because hidden texts stay in it; this
    // counts the visible ones.
    std::size_t Active(const TextEffectManager::List& list) {
        std::size_t n = 0;
        for (const auto& t : list)
            if (t && t->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(FloatingTextTest, ElevenNumbersInASecondMakeOneMoreThatJoinsTheFreePoolAfterItHides) {
    ASSERT_EQ(texts->_listFloatingTextDmg.size(), 10u);
    ASSERT_EQ(texts->_listFloatingText.size(), 10u);
    ASSERT_EQ(texts->_listFloatingTextDebuff.size(), 10u);
    // No frame runs between the calls, so none of the ten can come free and the eleventh has to be
    // created. Its number is 100 + 10 = 110.
    for (int i = 0; i < 11; ++i) texts->SetFloatingTextDmg({0, 0, 0}, 100 + i, GameDataDefine::_gColorNormal, false);
    EXPECT_EQ(texts->_listFloatingTextDmg.size(), 0u);
    EXPECT_EQ(texts->_listFloatingTextInUse.size(), 11u);
    EXPECT_EQ(texts->_listFloatingTextInUse.back()->_text->text(), "110");
    Seconds(FloatingText::kDuration + 0.1f);
    // The extra text is kept, not destroyed, so the next burst of eleven needs no new object.
    EXPECT_EQ(texts->_listFloatingTextDmg.size(), 11u);
    EXPECT_EQ(texts->_listFloatingTextInUse.size(), 0u);
    EXPECT_EQ(Active(texts->_listFloatingTextDmg), 0u);
}

TEST_F(FloatingTextTest, ACriticalNumberIsDrawnInTheCriticalColourAndPlainTextsReuseTheirPool) {
    // This overload takes flags in place of a colour, and the first one marks the critical hit
    // that sets both colour and size.
    texts->SetFloatingTextDmg({0, 0, 0}, 5, true, false, false);
    const FloatingText* cri = texts->_listFloatingTextInUse.back().get();
    EXPECT_EQ(cri->_text->color, GameDataDefine::_gColorCritical);
    EXPECT_EQ(cri->_text->fontSize, 30);
    texts->SetFloatingText({0, 0, 0}, "Miss", GameDataDefine::_gColorMiss, true);
    EXPECT_EQ(Active(texts->_listFloatingText), 1u);
    const FloatingText* miss = texts->_listFloatingText.front().get();
    EXPECT_EQ(miss->_text->color, GameDataDefine::_gColorMiss);
    // The scale is read before any frame runs, so this is the starting size, not a later stage of
    // the animation.
    EXPECT_EQ(miss->transform()->localScale(), miss->_vec3UpScale);
    Seconds(1.1f);
    EXPECT_EQ(Active(texts->_listFloatingText), 0u);
    EXPECT_EQ(texts->_listFloatingText.size(), 10u);
}

TEST_F(FloatingTextTest, TextsStartWithinHalfAUnitOfTheirPointAndHoldWhileThePlayIsPaused) {
    for (int i = 0; i < 5; ++i) texts->SetFloatingTextDebuff({0, 2, 0}, "Slow!", false);
    for (const auto& t : texts->_listFloatingTextDebuff) {
        if (t->gameObject()->activeSelf()) {
            // The height is random within half a unit either way, here from 1.5 to 2.5.
            EXPECT_NEAR(t->_vec3StartPos.y, 2.0f, 0.5f);
        }
    }
    w->SetTimeScale(0);
    // Three seconds is far longer than a text lasts, so texts timed by real time would be gone by
    // now.
    Seconds(3);
    EXPECT_EQ(Active(texts->_listFloatingTextDebuff), 5u);
    w->SetTimeScale(1);
    Seconds(1.1f);
    EXPECT_EQ(Active(texts->_listFloatingTextDebuff), 0u);
}

}  // namespace
}  // namespace qm::test
