#pragma once
// Seam until the battle frame lands: kill drops. The seam keeps what was dropped.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class ItemManager : public platform::Component {
public:
    static inline platform::Ref<ItemManager> _this;

    struct Drop {
        int iType = 0;
        int iAmount = 0;
        platform::Vector3 pos{0, 0, 0};
    };
    std::vector<Drop> _listDrop;  // seam bookkeeping

    void Awake() override { _this = this; }

    void DropItem(int iType, int iAmount, const platform::Vector3& pos, platform::Transform* /*target*/,
                  const std::string& /*no*/) {
        _listDrop.push_back({iType, iAmount, pos});
    }
};

}  // namespace qm
