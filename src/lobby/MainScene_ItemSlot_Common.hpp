#pragma once
// MainScene_ItemSlot_Common: the one widget that draws a reward (background, icon, amount by
// reward type). The sprite names it chose are kept beside the images.
#include <string>

#include "battle_ui/PopupFinish.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class MainScene_ItemSlot_Common : public RewardSlotView {
  public:
    platform::Ref<platform::Image> _imgBg;
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Text> _txtContent;
    std::string _strBg;    // sprite name of the background last drawn
    std::string _strIcon;  // sprite name of the icon last drawn ("" when none)

    void SetData(const RewardListData& data) override;

    struct Look {
        bool drawn = false;  // false: a code the slot does not draw (left as it was)
        std::string bg, icon, content;
        enum class IconFrom { Common, Equip, Material, Character, Random } iconFrom = IconFrom::Common;
    };
    static Look LookOf(const RewardListData& data);
};

}  // namespace qm
