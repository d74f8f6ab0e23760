/*
 * Finds trap records by number with a linear search, and checks a list, stopping at the first
 * record that breaks a rule.
 */
#include "enemy_projectiles/TrapDataManager.hpp"

#include <set>

#include <fmt/format.h>

namespace qm {

// The pointer leads into _listTrapData, so it holds only until that vector changes.
const TrapData* TrapDataManager::GetTrapData(int no) const {
    for (const TrapData& d : _listTrapData)
        if (d._iNo == no) return &d;
    return nullptr;
}

std::string ValidateTrapData(const std::vector<TrapData>& records) {
    std::set<int> seen;
    for (const TrapData& d : records) {
        if (!seen.insert(d._iNo).second) return fmt::format("trap record {} is listed twice", d._iNo);
        if (d._fOffTime < 0 || d._fSignTime < 0 || d._fOnTime < 0)
            return fmt::format("trap record {} has a negative time", d._iNo);
        // One positive time is enough: on 0 and off 2 passes.
        if (d._iType == static_cast<int>(TrapType::TIMING) && d._fOnTime <= 0 && d._fOffTime <= 0)
            return fmt::format("trap record {} cycles with no on or off time", d._iNo);
    }
    return {};
}

}  // namespace qm
