#pragma once
// GameDataDefine (Part 1.101): values shared by every scene for the whole life of the app.
// Static members only; no instance is ever made.
//
// Only the members that the table lookups need are here so far; Part 1.101 completes the class
// (run parameters, tuning constants, colours, screen corners, item classes).
#include <map>
#include <string>

#include "foundation/RelicTemper.hpp"

class GameDataDefine {
public:
    GameDataDefine() = delete;

    // Relic number of the tables ("101" to "197") to relic kind; 97 entries, filled in key order.
    // Numbers without a kind ("137" to "139", "141" to "143", "153") map to NO_RELIC; no other key
    // exists.
    static std::map<std::string, RelicTemper> _dicRelic;
};
