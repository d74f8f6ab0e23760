// FunctionManager: the rolling number labels of the lobby's wallet and the inventory.
#include <algorithm>
#include <cmath>

#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/StaticCoroutine.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

// An entry in the list means a routine is already rolling that label, so a repeated call only
// rewrites the entry. The running routine keeps its first rate and direction; a new target on the
// other side of the current value ends its loop and is shown at once.
void FunctionManager::NumberRolling(platform::Text* txtNumber, double dTarget, double dCurrent, bool bWealth,
                                    const std::string& strAddText) {
    // Entries of labels that are gone (their scene unloaded mid-roll) are dropped first.
    std::erase_if(_listRollingText, [](const RollinData& e) { return !e._txtLabel; });
    for (RollinData& e : _listRollingText) {
        if (e._txtLabel.get() != txtNumber) continue;
        e._dTarget = dTarget;
        e._dCurrent = dCurrent;
        e._bWealth = bWealth;
        e._strAddText = strAddText;
        return;
    }
    // A null label matches no entry above, since entries without a label have just been erased.
    if (!txtNumber) return;
    RollinData entry;
    entry._txtLabel = txtNumber;
    entry._dTarget = dTarget;
    entry._dCurrent = dCurrent;
    entry._bWealth = bWealth;
    entry._strAddText = strAddText;
    // The entry must be listed before the routine starts, because IECount ends at once when it
    // finds none.
    _listRollingText.push_back(std::move(entry));
    StaticCoroutine::DoCoroutine(IECount(txtNumber));
}

void FunctionManager::ShowRolling(const RollinData& entry) {
    platform::Text* label = entry._txtLabel.get();
    if (!label) return;
    // The fraction is cut, so 99.97 shows as 99 until the final step sets the exact target.
    const auto n = static_cast<int64_t>(std::trunc(entry._dCurrent));
    if (entry._bWealth)
        label->SetText(WealthChange(n));
    else if (entry._strAddText.empty())
        label->SetText(std::to_string(n));
    else
        label->SetText(std::to_string(n) + entry._strAddText);
}

platform::Routine FunctionManager::IECount(platform::Ref<platform::Text> label) {
    // The entry is found afresh at every step: the list may grow and move meanwhile.
    auto find = [&]() -> RollinData* {
        for (RollinData& e : _listRollingText)
            if (e._txtLabel == label) return &e;
        return nullptr;
    };
    RollinData* e = find();
    if (!e) co_return;
    // Ten times the distance per second: 100 to 600 gives 5000 per second, so 0.02 s frames add
    // 100 each and arrive in five. Counting down makes it negative, so both loops add it.
    const double rate = (e->_dTarget - e->_dCurrent) * 10;
    if (e->_dCurrent < e->_dTarget) {
        while ((e = find()) && e->_dCurrent < e->_dTarget) {
            e->_dCurrent += rate * platform::Time::deltaTime();
            ShowRolling(*e);
            co_yield nullptr;
        }
    } else if (e->_dCurrent > e->_dTarget) {
        while ((e = find()) && e->_dCurrent > e->_dTarget) {
            e->_dCurrent += rate * platform::Time::deltaTime();
            ShowRolling(*e);
            co_yield nullptr;
        }
    } else {
        co_yield nullptr;
    }
    // The last step may overshoot the target, so the exact value is set and shown here.
    if ((e = find())) {
        e->_dCurrent = e->_dTarget;
        ShowRolling(*e);
    }
    // Frees the label: its next NumberRolling call starts a new routine.
    std::erase_if(_listRollingText, [&](const RollinData& d) { return d._txtLabel == label || !d._txtLabel; });
}

}  // namespace qm
