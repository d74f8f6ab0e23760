#pragma once
// TextEffectManager: the battle's floating texts (damage numbers, coloured texts, status words)
// in three pools on the screen canvas; the pools grow when every text is busy, never shrink.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class FloatingText;

class TextEffectManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(TextEffectManager)

    static constexpr int kStartCount = 10;
    static constexpr std::size_t kShownKept = 32;

    std::string _scrFloatingText;        // template: plain texts and damage numbers
    std::string _scrFloatingTextDebuff;  // template: status texts
    platform::Ref<platform::GameObject> _goCanvas;
    using List = std::vector<platform::Ref<FloatingText>>;
    List _listFloatingText;
    List _listFloatingTextDmg;
    List _listFloatingTextInUse;
    List _listFloatingTextDebuff;

    // The last texts shown, newest last (read by the trace and by tests).
    struct Shown {
        std::string text;
        platform::Color color;
        bool debuff = false;
        bool critical = false;
        bool headshot = false;
    };
    std::vector<Shown> _listShown;
    // Texts with a look of their own go to the trace: every head shot, and the first critical
    // number and the first miss text of the battle.
    bool _bTracedCritical = false;
    bool _bTracedMiss = false;

    void Start() override { CreateFloatingText(kStartCount); }
    // The texts' own jitter and drift: a stream of their own, so that a number shown more or
    // less never moves what the battle draws next.
    platform::RandomGenerator _cosmeticRandom{0x7e57u};
    static float CosmeticRange(float min, float max);

    void SetFloatingText(const platform::Vector3& pos, const std::string& text, const platform::Color& color,
                         bool bScaleUp);
    void SetFloatingText(const platform::Vector3& pos, const std::string& text, bool bCri, bool bHeadshot,
                         bool bScaleUp);
    void SetFloatingTextDmg(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color, bool bScaleUp);
    void SetFloatingTextDmg(const platform::Vector3& pos, int32_t iDmg, bool bCri, bool bHeadshot, bool bScaleUp);
    void SetFloatingTextDebuff(const platform::Vector3& pos, const std::string& text, bool bScaleUp);
    void CreateFloatingText(int32_t iCount);
    void ReturnPool(FloatingText* text);

private:
    FloatingText* Make(const std::string& templateName);
    FloatingText* TakeText(List& list, const std::string& templateName, const platform::Vector3& pos,
                           const std::string& text, const platform::Color& color, bool bScaleUp);
    FloatingText* TakeDmg(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color, bool bScaleUp);
    void Show(FloatingText* text, bool bCri, bool bHeadshot);
};

}  // namespace qm
