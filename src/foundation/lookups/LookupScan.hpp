#pragma once
// The two scans every lookup is made of (private to the lookups' sources): the first row in table
// order that matches, or null; a new list of every matching row, in table order.
#include <span>
#include <vector>

template <typename Row, typename Pred>
const Row* FindFirst(std::span<const Row> rows, Pred&& match) {
    for (const Row& row : rows)
        if (match(row)) return &row;
    return nullptr;
}

template <typename Row, typename Pred>
std::vector<const Row*> FindAll(std::span<const Row> rows, Pred&& match) {
    std::vector<const Row*> out;
    for (const Row& row : rows)
        if (match(row)) out.push_back(&row);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Relic offer filters
// ---------------------------------------------------------------------------------------------
#include <string>

#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/LookupContext.hpp"

namespace qm {

// Relic_Type of the relics that need an equipped drone.
inline constexpr int kDroneRelicType = 36;

// The kind of a relic number by GameDataDefine::_dicRelic. The tables must name only numbers of
// the dictionary; a number outside it reads as NO_RELIC (which no filter drops).
inline RelicTemper RelicKindOf(const std::string& no) {
    auto it = GameDataDefine::_dicRelic.find(no);
    return it == GameDataDefine::_dicRelic.end() ? RelicTemper::NO_RELIC : it->second;
}

// True when the relic kind is a one-shot relic used up in this run (EXTRA_LIFE, BLOOD_REVIVE).
inline bool IsUsedUp(RelicTemper kind, const RunFacts& facts) {
    return (facts.extraLifeUsed && kind == RelicTemper::EXTRA_LIFE) ||
           (facts.bloodReviveUsed && kind == RelicTemper::BLOOD_REVIVE);
}

}  // namespace qm
