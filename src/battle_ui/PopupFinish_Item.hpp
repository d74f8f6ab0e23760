#pragma once
// PopupFinish_Item: one dropped item in a results list: its picture, its class frame (equipment)
// or its count (material).
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class PopupFinish_Item : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Image> _imgBg;
    platform::Ref<platform::Text> _txtCount;
    EquipPtr _data_Equip;
    MatPtr _data_Material;

    void SetData(const EquipPtr& data);
    void SetData(const MatPtr& data);
    // "equip 41010101 bg_slot_class_2" or "material 42001 x3": what the slot shows, for the trace.
    std::string Describe() const;
};

}  // namespace qm
