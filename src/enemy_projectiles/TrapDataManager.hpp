#pragma once
// TrapDataManager: the level's trap records, looked up by number.
#include <string>
#include <vector>

#include "enemy_projectiles/TrapData.hpp"
#include "foundation/core/Manager.hpp"

namespace qm {

class TrapDataManager : public Manager<TrapDataManager> {
public:
    std::vector<TrapData> _listTrapData;

    const std::vector<TrapData>& GetTrapDataList() const { return _listTrapData; }
    // The first record of that number, or none.
    const TrapData* GetTrapData(int no) const;
};

// Why a list of trap records cannot run ("" when it can): a duplicate number, a negative time,
// or a cycling record whose on and off times are both 0 (it would switch every frame for ever).
std::string ValidateTrapData(const std::vector<TrapData>& records);

}  // namespace qm
