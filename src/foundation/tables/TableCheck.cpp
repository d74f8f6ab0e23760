/*
 * Examines a loaded table set and returns its findings as a list of TableIssue, changing no table.
 * Check indexes the keys of the tables once, and each pass borrows it, looks numbers up in those
 * indexes and appends to its one issue list, so the order of findings follows the order of the
 * passes and of the rows. CheckTableReferences runs the passes that follow a row's links to other
 * rows, CheckTableContent those that ask whether rows the game relies on exist, and CheckTableSet
 * joins both results. Issues leave here without a file name; NameTableFiles fills it in afterwards
 * from a map the caller supplies.
 */
#include "foundation/tables/TableCheck.hpp"

// Index: [helpers] [references: rooms and spawns] [references: items and offers]
//        [content: modes] [content: economy] [content: texts]

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "foundation/GameDataDefine.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

// Optional parts drop out when unset: an empty file, a negative row, an empty column. A room with
// NPC 7 in the fifth row reads "listStageData row 4 column NPC: 7 is not 0 to 4", since rows count
// from 0.
std::string TableIssue::ToString() const {
    std::string s = file.empty() ? table : file + ": " + table;
    if (row >= 0) s += " row " + std::to_string(row);
    if (!column.empty()) s += " column " + column;
    return s + ": " + message;
}

namespace {

// [helpers] -------------------------------------------------------------------------------------
constexpr int kDroneRelicType = 36;
// Mode numbers as they stand in the Mode columns. Mode 5 has no name of its own but is still
// covered, because the daily dungeon loops run from kGold to kEquipDungeon.
constexpr int kNormal = 1, kHell = 2, kTimeAttack = 3, kGold = 4, kEquipDungeon = 6;
// The same values as StageType, kept as plain ints because Stage_Type is an int32_t column and may
// hold a number outside the enum.
constexpr int kInstant = 1, kWave = 2, kBoss = 3;
// More enemies than one room can play: a spawn order this long never ends in a clear.
constexpr int kMaxRoomEnemies = 1000;
// An enemy's own numbers before the chapter's factors: an enemy of no HP dies unseen (its room
// "clears" untouched); past about a hundred times the toughest enemy of the game no run kills
// it; a negative coin drop takes gold and experience away. The upper bounds leave room for
// the chapters' factors (tens) and a room's kills without reaching an int's range.
constexpr int kMaxEnemyHp = 1'000'000;
// Attack may be 0 where HP may not: an enemy that does no damage can still be played and killed.
constexpr int kMaxEnemyAttack = 1'000'000;
// A full room of 1,000 enemies at this limit drops 100,000,000 coins, which leaves a factor of
// about 21 before a 32-bit int overflows.
constexpr int kMaxEnemyCoins = 100'000;

// Six blocks of six codes, each ending in 1 to 6. So 206 and 9901 match, while 207 and 300 fall
// between blocks and do not.
bool IsRandomEquipType(int t) {
    return (t >= 201 && t <= 206) || (t >= 301 && t <= 306) || (t >= 401 && t <= 406) || (t >= 501 && t <= 506) ||
           (t >= 601 && t <= 606) || (t >= 9901 && t <= 9906);
}
// Types whose Reward_No names a set in listShopRandomRewardData instead of one fixed item;
// Check::Reward looks the set up for these.
bool IsRandomType(int t) { return t == 101 || IsRandomEquipType(t); }
// The listed codes give a fixed kind of reward; anything else must be one of the random types, so
// a new reward code has to be added here before rows may use it.
bool IsRewardType(int t) {
    switch (t) {
        case 10: case 11: case 12: case 20: case 21: case 22: case 31: case 41: case 42: case 10000:
            return true;
        default:
            return IsRandomType(t);
    }
}

// Gets the row number by pointer subtraction, so the row must be a reference to an element of this
// very list. Passing a loop copy (auto instead of const auto&) would give a meaningless number.
template <typename Row>
int Index(const std::vector<Row>& list, const Row& row) {
    return static_cast<int>(&row - list.data());
}

// The state shared by the passes of one run: the tables, their key indexes and the issues found so
// far. It holds a reference to the tables and pointers into their rows, so the tables must outlive
// it and their lists must not change meanwhile.
struct Check {
    const JsonData_Total& t;
    std::vector<TableIssue> issues;

    // Key sets answer only whether a number exists. Tables keyed by int and by text are kept apart
    // because the lookups use the column's own type.
    std::set<int> enemies, bossSets, boxes, achievements;
    std::set<std::string> materials, characters, skills, randomSets, products, sounds, jsonTexts;
    // Maps, not sets, because some checks need the row behind the number, such as the part, group
    // or class of an item and the category of a relic.
    std::map<std::string, const EquipmentData*> equipment;
    std::map<std::string, const RelicData*> relics;
    // Holds the item numbers that have a drone row, so an equipment row can be asked directly
    // whether its drone exists.
    std::set<std::string> drones;

    // Fills the indexes before any pass runs, so the order of the tables does not matter to a
    // lookup. For the two maps, emplace keeps the first row when a number occurs twice, and later
    // checks see only that one.
    explicit Check(const JsonData_Total& tables) : t(tables) {
        for (const auto& e : t.listEnemyData) enemies.insert(e.No);
        for (const auto& b : t.listBossRewardData) bossSets.insert(b.Reward_Set);
        for (const auto& b : t.listShopBoxData) boxes.insert(b.Chest_No);
        for (const auto& a : t.listAchievementData) achievements.insert(a.No);
        for (const auto& m : t.listMaterialData) materials.insert(m.No);
        for (const auto& c : t.listCharacterData) characters.insert(c.No);
        for (const auto& s : t.listCharacterSkillData) skills.insert(s.No);
        for (const auto& r : t.listShopRandomRewardData) randomSets.insert(r.Random_Reward_No);
        for (const auto& p : t.listShopProductData) products.insert(p.Product_No);
        for (const auto& s : t.listSoundData) sounds.insert(s.name);
        for (const auto& l : t.listLocalizingData_JsonFile) jsonTexts.insert(l.Key);
        for (const auto& e : t.listEquipmentData) equipment.emplace(e.No, &e);
        for (const auto& r : t.listRelicData) relics.emplace(r.No, &r);
        for (const auto& d : t.listDroneData) drones.insert(d.Equipment_No);
    }

    // The single way issues enter the list. The first field, the file name, stays empty because
    // the tables do not know which file they came from. Row -1 marks a finding about a whole table
    // or a missing row.
    void Add(std::string_view table, int row, std::string_view column, std::string message) {
        issues.push_back({{}, std::string(table), row, std::string(column), std::move(message)});
    }

    // Both limits are allowed values. The 64-bit parameters take any int32_t column without
    // narrowing. An enemy with HP 0 checked against 1 to 1,000,000 gives "0 is not 1 to 1000000".
    void Within(std::string_view table, int row, std::string_view column, std::int64_t v, std::int64_t min,
                std::int64_t max) {
        if (v < min || v > max)
            Add(table, row, column, std::to_string(v) + " is not " + std::to_string(min) + " to " + std::to_string(max));
    }
    // Zero passes, as it simply gives a row no share in a draw. Checks that need a drawable row
    // test for a weight above 0 themselves.
    void Weight(std::string_view table, int row, std::string_view column, double w) {
        if (w < 0) Add(table, row, column, "weight " + std::to_string(w) + " is negative");
    }
    // An empty key and "x" both mean that no text is intended, so they pass. Where a text is
    // mandatory the caller has to test for these two first, as the tutorial check does.
    void Text(std::string_view table, int row, std::string_view column, const std::string& key) {
        if (key.empty() || key == "x") return;
        if (!jsonTexts.count(key)) Add(table, row, column, "text key '" + key + "' has no row in listLocalizingData_JsonFile");
    }
    // allowEmpty tells an optional sound from a required one. With false, an empty name is looked
    // up like any other and is reported unless listSoundData has a row of that name.
    void Sound(std::string_view table, int row, std::string_view column, const std::string& name, bool allowEmpty) {
        if (name.empty() && allowEmpty) return;
        if (!sounds.count(name)) Add(table, row, column, "'" + name + "' is not a sound of listSoundData");
    }
    // Used for each column that names an enemy: fixed places, the ordinary pool and the log book.
    void Enemy(std::string_view table, int row, std::string_view column, int no) {
        if (!enemies.count(no)) Add(table, row, column, "enemy " + std::to_string(no) + " has no listEnemyData row");
    }
    // There is no exception for an empty number, so callers use this only where the row must name
    // an item.
    void Item(std::string_view table, int row, std::string_view column, const std::string& no) {
        if (!equipment.count(no)) Add(table, row, column, "equipment '" + no + "' has no listEquipmentData row");
    }
    // An empty number is reported here too, which makes the Material column of each equipment row
    // mandatory.
    void Material(std::string_view table, int row, std::string_view column, const std::string& no) {
        if (!materials.count(no)) Add(table, row, column, "material '" + no + "' has no listMaterialData row");
    }

    // A reward in the codes of RewardListData: the type is known and the number names what it gives.
    void Reward(std::string_view table, int row, int type, const std::string& no, int qty, bool checkQty = true) {
        // The chain reports at most one problem of type or number: an unknown type leaves
        // Reward_No unjudged, since its meaning depends on the type. Types such as 10 or 21 match
        // no later branch, so their Reward_No is ignored.
        if (!IsRewardType(type))
            Add(table, row, "Reward_Type", std::to_string(type) + " is not a reward type");
        else if (type == 41)
            Item(table, row, "Reward_No", no);
        else if (type == 42)
            Material(table, row, "Reward_No", no);
        else if (type == 10000 && !characters.count(no))
            Add(table, row, "Reward_No", "character '" + no + "' has no listCharacterData row");
        else if (IsRandomType(type) && !randomSets.count(no))
            Add(table, row, "Reward_No", "random reward '" + no + "' has no listShopRandomRewardData rows");
        // Stands outside the chain, so one row can yield two issues, for example an unknown
        // material with an amount of 0.
        if (checkQty && qty <= 0) Add(table, row, "Reward_Qty", "amount " + std::to_string(qty) + " is not positive");
    }

    // A relic number of an offer: a key of the relic-number dictionary that maps to a kind, with a
    // relic row whose category is the offer's.
    void Relic(std::string_view table, int row, std::string_view column, const std::string& no,
               std::string_view typeColumn = {}, int type = 0) {
        // The steps go from the dictionary to the relic row to its category, and each failure
        // returns, because the next step would have nothing to look at. One wrong number therefore
        // gives one issue, not three.
        auto key = GameDataDefine::_dicRelic.find(no);
        if (key == GameDataDefine::_dicRelic.end()) {
            Add(table, row, column, "'" + no + "' is not a key of the relic-number dictionary");
            return;
        }
        // Being a key is not enough: a number may be listed and still stand for no relic.
        if (key->second == RelicTemper::NO_RELIC) {
            Add(table, row, column, "'" + no + "' maps to NO_RELIC");
            return;
        }
        auto relic = relics.find(no);
        if (relic == relics.end()) {
            Add(table, row, column, "relic '" + no + "' has no listRelicData row");
            return;
        }
        // The category is compared only if the caller names its column. Boss rewards pass none, so
        // for them the number alone is checked.
        if (!typeColumn.empty() && relic->second->Type != type)
            Add(table, row, typeColumn, std::to_string(type) + " differs from the category " +
                                            std::to_string(relic->second->Type) + " of relic '" + no + "'");
    }
    // A limit of 1 is the smallest that passes, as it lets the relic be taken once.
    void OwnLimit(std::string_view table, int row, std::string_view column, int limit) {
        if (limit <= 0) Add(table, row, column, "own limit " + std::to_string(limit) + " lets the row never be offered");
    }
};

// [references: rooms and spawns] ----------------------------------------------------------------
void CheckRooms(Check& c) {
    // Works in two stages: it first groups the spawn tables by set and by room, then walks the
    // rooms and works out how many enemies each one spawns. That total decides whether the fixed
    // places fill the room or an ordinary pool is needed.
    const auto& t = c.t;
    // Pairs are mode first, then chapter number, as the same chapter number occurs in several
    // modes. The lookup for a room must use the same order.
    std::set<std::pair<int, int>> chapters;
    for (const auto& ch : t.listChapterData) {
        int i = Index(t.listChapterData, ch);
        chapters.insert({ch.Mode, ch.No});
        c.Text("listChapterData", i, "Name", ch.Name);
        // Music is required for a chapter, unlike the sounds of enemies and items, which may be
        // left empty.
        c.Sound("listChapterData", i, "BGM", ch.BGM, false);
    }
    // A wave set spans several rows and so maps to a list. The other two kinds have one row per
    // set, and emplace keeps the first if a set number is repeated. The pointers lead back into
    // the tables, which lets Index recover the row number later.
    std::map<int, std::vector<const StageWaveData*>> waves;
    std::map<int, const StageInstantData*> instants;
    std::map<int, const StageBossData*> bossRooms;
    for (const auto& w : t.listStageWaveData) waves[w.Enemy_Set].push_back(&w);
    for (const auto& s : t.listStageInstantData) instants.emplace(s.Enemy_Set, &s);
    for (const auto& s : t.listStageBossData) bossRooms.emplace(s.Enemy_Set, &s);

    using RoomKey = std::tuple<int, int, int>;  // mode, chapter, room
    // Built before the rooms are visited, so the spawn rows may stand in any order and each room
    // finds its own with one lookup.
    std::map<RoomKey, std::vector<const StageEnemyMajor*>> majors;
    // Counts the usable rows of a room's pool, not the sum of their weights; later only the
    // presence of the key matters.
    std::map<RoomKey, int> normalWeight;
    for (const auto& m : t.listStageEnemyMajor) {
        int i = Index(t.listStageEnemyMajor, m);
        majors[{m.Mode, m.Chapter_No, m.Stage_No}].push_back(&m);
        c.Enemy("listStageEnemyMajor", i, "Monster_No", m.Monster_No);
        // Reward set 0 means the enemy carries no reward set. Any other number must have rows.
        if (m.Reward_Set != 0 && !c.bossSets.count(m.Reward_Set))
            c.Add("listStageEnemyMajor", i, "Reward_Set",
                  "boss reward set " + std::to_string(m.Reward_Set) + " has no listBossRewardData rows");
    }
    for (const auto& n : t.listStageEnemyNormal) {
        int i = Index(t.listStageEnemyNormal, n);
        c.Enemy("listStageEnemyNormal", i, "Enemy_No", n.Enemy_No);
        c.Weight("listStageEnemyNormal", i, "Gen_Rate", n.Gen_Rate);
        // The key is created only for a weight above 0. A room whose pool rows all weigh 0
        // therefore counts as having no pool, because nothing could be drawn from it.
        if (n.Gen_Rate > 0) ++normalWeight[{n.Mode, n.Chapter_No, n.Stage_No}];
    }

    // A room that cannot be sized is reported and left with continue, as the checks at the end of
    // the loop all depend on total. The rest of its problems show up once the first is corrected.
    for (const auto& s : t.listStageData) {
        const char* table = "listStageData";
        int i = Index(t.listStageData, s);
        if (!chapters.count({s.Mode, s.Chapter_No}))
            c.Add(table, i, "Chapter_No", "chapter " + std::to_string(s.Chapter_No) + " of mode " +
                                              std::to_string(s.Mode) + " has no listChapterData row");
        // 0 asks for the random roll, and 1 to 4 select NPC types 0 to 3.
        if (s.NPC < 0 || s.NPC > 4) c.Add(table, i, "NPC", std::to_string(s.NPC) + " is not 0 to 4");

        // Takes a copy, so the sorting below leaves the grouped map alone. A room without fixed
        // enemies gets an empty list, which the remaining steps accept.
        auto room = majors[{s.Mode, s.Chapter_No, s.Stage_No}];
        // Puts the fixed enemies in spawn order whatever their order in the table. The boss check
        // below relies on it, as it compares each boss with its position in the sorted list.
        std::sort(room.begin(), room.end(), [](auto* a, auto* b) { return a->Gen_Order < b->Gen_Order; });
        std::vector<const StageEnemyMajor*> bosses;
        for (auto* m : room)
            if (m->Locator == 1) bosses.push_back(m);

        // Each branch below sets this in its own way: the set's total for instant rooms, the sum
        // over the waves, or the starting number for boss rooms.
        int total = 0;  // places of the room's spawn order
        if (s.Stage_Type == kInstant) {
            auto it = instants.find(s.Enemy_Set);
            if (it == instants.end()) {
                c.Add(table, i, "Enemy_Set", "instant set " + std::to_string(s.Enemy_Set) + " has no listStageInstantData row");
                continue;
            }
            total = it->second->Enemy_Total;
            // The lower bound is min(2, total), so a room of one enemy may have limit 1. With a
            // total of 10, limits 2 to 10 pass while 1 and 11 do not. The issue points at the
            // set's row, where the number is written, and rooms that share the set each report it.
            int limit = it->second->Gen_Limit;
            // A limit of 1 clears the room at the first kill while enemies remain to be created.
            if (total <= 0 || limit < std::min(2, total) || limit > total)
                c.Add("listStageInstantData", Index(t.listStageInstantData, *it->second), "Gen_Limit",
                      "limit " + std::to_string(limit) + " must lie from 2 to Enemy_Total " + std::to_string(total));
        } else if (s.Stage_Type == kWave) {
            auto it = waves.find(s.Enemy_Set);
            if (it == waves.end()) {
                c.Add(table, i, "Enemy_Set", "wave set " + std::to_string(s.Enemy_Set) + " has no listStageWaveData rows");
                continue;
            }
            // Wave numbers are collected first and judged together after the loop, since a gap can
            // be seen only across the whole set.
            std::vector<int> numbers;
            for (auto* w : it->second) {
                numbers.push_back(w->Wave_No);
                // A count out of range is reported and kept out of the sum, so one absurd or
                // negative wave does not distort the room total. Waves that are fine alone can
                // still be too many together: 600 and 600 give 1,200, which the later limit on
                // total catches.
                if (w->Gen_Enemy < 0 || w->Gen_Enemy > kMaxRoomEnemies)
                    c.Add("listStageWaveData", Index(t.listStageWaveData, *w), "Gen_Enemy",
                          std::to_string(w->Gen_Enemy) + " is not 0 to " + std::to_string(kMaxRoomEnemies));
                else
                    total += w->Gen_Enemy;
            }
            // Sorting makes the order of the wave rows irrelevant; only the numbers count.
            std::sort(numbers.begin(), numbers.end());
            // After sorting, position k must hold k + 1. Waves 1, 3 fail at the second position,
            // and so do 1, 1, 2, so the one comparison finds gaps, duplicates and a wrong start.
            for (std::size_t k = 0; k < numbers.size(); ++k)
                if (numbers[k] != static_cast<int>(k) + 1) {
                    // The fault belongs to the set as a whole, so its first row stands for it, and
                    // the break keeps it to one issue per room.
                    c.Add("listStageWaveData", Index(t.listStageWaveData, *it->second.front()), "Wave_No",
                          "the waves of set " + std::to_string(s.Enemy_Set) + " are not numbered 1, 2, ...");
                    break;
                }
        } else if (s.Stage_Type == kBoss) {
            auto it = bossRooms.find(s.Enemy_Set);
            if (it == bossRooms.end()) {
                c.Add(table, i, "Enemy_Set", "boss set " + std::to_string(s.Enemy_Set) + " has no listStageBossData row");
                continue;
            }
            // Tested before the places are compared, because an empty list would pass the loop
            // below without a word.
            if (bosses.empty()) {
                c.Add(table, i, "Stage_Type", "a boss room needs a listStageEnemyMajor row with Locator 1");
                continue;
            }
            // Bosses are already in spawn order, so the first must have place 1, the second place
            // 2 and so on. Two bosses at places 1 and 3 fail at the second one, as an ordinary
            // enemy would come between them.
            for (std::size_t k = 0; k < bosses.size(); ++k)
                if (bosses[k]->Gen_Order != static_cast<int>(k) + 1) {
                    c.Add("listStageEnemyMajor", Index(t.listStageEnemyMajor, *bosses[k]), "Gen_Order",
                          "the bosses of a room must take the first places of its spawn order");
                    break;
                }
            // The bosses count even if the limit is smaller: a limit of 1 with two bosses gives a
            // total of 2, a limit of 5 with the same two gives 5 and leaves three places to fill.
            total = std::max<int>(it->second->Gen_Limit, static_cast<int>(bosses.size()));
        } else {
            c.Add(table, i, "Stage_Type", std::to_string(s.Stage_Type) + " is not a room type (1 to 3)");
            continue;
        }
        // Covers all three room types, including a large Enemy_Total or Gen_Limit that no earlier
        // branch has bounded.
        if (total > kMaxRoomEnemies) {
            c.Add(table, i, "Enemy_Set", "the room spawns " + std::to_string(total) + " enemies; no room holds more than " +
                                             std::to_string(kMaxRoomEnemies));
            continue;
        }
        // The converse of the boss-room check: there a boss room needs a boss, here a boss needs a
        // boss room.
        if (s.Stage_Type != kBoss && !bosses.empty())
            c.Add(table, i, "Stage_Type", "a room with a boss (Locator 1) must be a boss room");
        // A set, so two fixed enemies on the same place fill it once, and places outside 1 to
        // total do not count. With a total of 10 and fixed places 1, 5 and 12, two are taken and
        // eight remain, so the room needs a pool. A room whose places are all fixed needs none.
        std::set<int> taken;
        for (auto* m : room)
            if (m->Gen_Order >= 1 && m->Gen_Order <= total) taken.insert(m->Gen_Order);
        if (static_cast<int>(taken.size()) < total && !normalWeight.count({s.Mode, s.Chapter_No, s.Stage_No}))
            c.Add(table, i, "Stage_No", "the room spawns ordinary enemies but has no listStageEnemyNormal row with a weight");
    }
}

// Covers what an enemy is and what it leaves behind: its own stats, its log book entry and the
// drops of a kill. Drops are judged per row first and then as sums per chapter, since rows that
// are fine alone can exceed 1 together.
void CheckEnemies(Check& c) {
    const auto& t = c.t;
    for (const auto& e : t.listEnemyData) {
        const char* table = "listEnemyData";
        int i = Index(t.listEnemyData, e);
        c.Text(table, i, "Name", e.Name);
        // The enemy sounds are optional: an empty name means silence, but a name that is given has
        // to exist.
        c.Sound(table, i, "Gen_Sound", e.Gen_Sound, true);
        c.Sound(table, i, "Death_Sound", e.Death_Sound, true);
        c.Sound(table, i, "Attack_Sound_1", e.Attack_Sound_1, true);
        c.Sound(table, i, "Attack_Sound_2", e.Attack_Sound_2, true);
        c.Sound(table, i, "Attack_Sound_3", e.Attack_Sound_3, true);
        // The minimum of 1 is what keeps out enemies that are dead on arrival. Coins may be 0, for
        // an enemy that drops none.
        c.Within(table, i, "HP", e.HP, 1, kMaxEnemyHp);
        c.Within(table, i, "At", e.At, 0, kMaxEnemyAttack);
        c.Within(table, i, "Coin_Qty", e.Coin_Qty, 0, kMaxEnemyCoins);
        // Chances are fractions, so a quarter is written 0.25; a value such as 25 is caught here.
        if (e.Heal_Chance < 0 || e.Heal_Chance > 1) c.Add(table, i, "Heal_Chance", "a chance must lie from 0 to 1");
        if (e.Move_Chance < 0 || e.Move_Chance > 1) c.Add(table, i, "Move_Chance", "a chance must lie from 0 to 1");
        // Equal ends pass and describe a fixed value instead of a range.
        if (e.Move_Min > e.Move_Max) c.Add(table, i, "Move_Min", "must not exceed Move_Max");
        if (e.Heal_Min > e.Heal_Max) c.Add(table, i, "Heal_Min", "must not exceed Heal_Max");
    }
    // An entry is tied to an enemy and pays a reward of its own, so it gets the full reward check
    // including a positive amount.
    for (const auto& b : t.listSlimeBookData) {
        int i = Index(t.listSlimeBookData, b);
        c.Enemy("listSlimeBookData", i, "Monster_No", b.Monster_No);
        c.Text("listSlimeBookData", i, "Name", b.Name);
        c.Text("listSlimeBookData", i, "Desc", b.Desc);
        c.Reward("listSlimeBookData", i, b.Reward_Type, b.Reward_No, b.Reward_Qty);
    }
    // Per kill the drop weights and "nothing" (1 - their sum) are drawn together.
    std::map<std::pair<int, int>, std::pair<double, double>> equipSums, matSums;
    // Each row adds to two separate sums of its mode and chapter, first for Chance and second for
    // ChanceAgain. The two are alternatives that depend on the player's progress, so they are not
    // added to each other.
    for (const auto& d : t.listDropEquipData) {
        int i = Index(t.listDropEquipData, d);
        c.Item("listDropEquipData", i, "Equip_No", d.Equip_No);
        c.Weight("listDropEquipData", i, "Chance", d.Chance);
        c.Weight("listDropEquipData", i, "ChanceAgain", d.ChanceAgain);
        // A new key starts with both sums at 0. The reference then updates the entry in the map in
        // place.
        auto& s = equipSums[{d.Mode, d.Chapter_No}];
        s.first += d.Chance;
        s.second += d.ChanceAgain;
    }
    for (const auto& d : t.listDropMaterialData) {
        int i = Index(t.listDropMaterialData, d);
        c.Material("listDropMaterialData", i, "Material_No", d.Material_No);
        c.Weight("listDropMaterialData", i, "Chance", d.Chance);
        c.Weight("listDropMaterialData", i, "ChanceAgain", d.ChanceAgain);
        // The lower end must be at least 1, so a drop that is drawn gives something. 1 to 1 passes
        // as a fixed amount; 0 to 3 and 4 to 2 do not.
        if (d.Min_Qty <= 0 || d.Min_Qty > d.Max_Qty)
            c.Add("listDropMaterialData", i, "Min_Qty", "amounts must satisfy 0 < Min_Qty <= Max_Qty");
        auto& s = matSums[{d.Mode, d.Chapter_No}];
        s.first += d.Chance;
        s.second += d.ChanceAgain;
    }
    // Runs the same test on both drop tables. Chances of 0.6 and 0.5 add up to 1.1, which leaves
    // no room for "nothing" and is reported. The margin of 1e-9 accepts sums that miss 1 only
    // through rounding. The row is -1 because no single drop is to blame.
    for (auto [sums, table] : {std::pair{&equipSums, "listDropEquipData"}, std::pair{&matSums, "listDropMaterialData"}})
        for (const auto& [key, s] : *sums)
            if (s.first > 1 + 1e-9 || s.second > 1 + 1e-9)
                c.Add(table, -1, "Chance", "the chances of mode " + std::to_string(key.first) + " chapter " +
                                               std::to_string(key.second) + " add up to more than 1");
}

// [references: items and offers] ----------------------------------------------------------------
void CheckItems(Check& c) {
    // Follows the links between characters, skills, equipment and drones. The equipment loop also
    // gathers the groups in use, so it has to run before the option rows are checked against them.
    const auto& t = c.t;
    for (const auto& ch : t.listCharacterData) {
        int i = Index(t.listCharacterData, ch);
        // An empty skill number is not exempt, so each character must have a skill.
        if (!c.skills.count(ch.Skill_No))
            c.Add("listCharacterData", i, "Skill_No", "skill '" + ch.Skill_No + "' has no listCharacterSkillData row");
        c.Text("listCharacterData", i, "Name", ch.Name);
        c.Text("listCharacterData", i, "Desc", ch.Desc);
        c.Text("listCharacterData", i, "Unlock_Desc", ch.Unlock_Desc);
        c.Sound("listCharacterData", i, "Damage_Sound", ch.Damage_Sound, true);
        c.Sound("listCharacterData", i, "Death_Sound", ch.Death_Sound, true);
    }
    for (const auto& s : t.listCharacterStatData) {
        int i = Index(t.listCharacterStatData, s);
        if (!c.characters.count(s.Char))
            c.Add("listCharacterStatData", i, "Char", "character '" + s.Char + "' has no listCharacterData row");
        c.Text("listCharacterStatData", i, "Desc", s.Desc);
    }
    for (const auto& s : t.listCharacterSkillData) {
        int i = Index(t.listCharacterSkillData, s);
        c.Text("listCharacterSkillData", i, "Skill_Name", s.Skill_Name);
        c.Text("listCharacterSkillData", i, "Skill_Desc", s.Skill_Desc);
        c.Sound("listCharacterSkillData", i, "Skill_Sound", s.Skill_Sound, true);
    }
    for (const auto& s : t.listCharacterTalentData) {
        int i = Index(t.listCharacterTalentData, s);
        c.Text("listCharacterTalentData", i, "Name", s.Name);
        c.Text("listCharacterTalentData", i, "Desc", s.Desc);
    }
    // Filled by the equipment loop and read by the option loop further down; moved behind that
    // use, it would make each option row look orphaned.
    std::set<int> groups;
    for (const auto& e : t.listEquipmentData) {
        int i = Index(t.listEquipmentData, e);
        groups.insert(e.Group);
        c.Material("listEquipmentData", i, "Material", e.Material);
        c.Text("listEquipmentData", i, "Item_Name", e.Item_Name);
        c.Text("listEquipmentData", i, "Item_Desc", e.Item_Desc);
        c.Text("listEquipmentData", i, "Option_Desc", e.Option_Desc);
        c.Sound("listEquipmentData", i, "Weapon_Sound", e.Weapon_Sound, true);
        // Part 5 marks a drone. Items and drone rows are matched both ways: here the item must
        // have its drone row, and the next loop makes sure that a drone row has its item.
        if (e.Equip_Part == 5 && !c.drones.count(e.No))
            c.Add("listEquipmentData", i, "No", "drone item '" + e.No + "' has no listDroneData row");
    }
    for (const auto& d : t.listDroneData) {
        int i = Index(t.listDroneData, d);
        auto it = c.equipment.find(d.Equipment_No);
        // The end test comes first so that the part is read only from an item that exists. An item
        // of another part is refused as well, not just a missing one.
        if (it == c.equipment.end() || it->second->Equip_Part != 5)
            c.Add("listDroneData", i, "Equipment_No", "'" + d.Equipment_No + "' is not a drone item of listEquipmentData");
        c.Sound("listDroneData", i, "Attack_Sound", d.Attack_Sound, true);
    }
    // Looks from the option to the equipment: an option group that no item belongs to could not
    // apply to anything.
    for (const auto& o : t.listEquipOptionData)
        if (!groups.count(o.Group))
            c.Add("listEquipOptionData", Index(t.listEquipOptionData, o), "Group",
                  "no equipment belongs to group " + std::to_string(o.Group));
    for (const auto& m : t.listMaterialData) {
        int i = Index(t.listMaterialData, m);
        c.Text("listMaterialData", i, "Item_Name", m.Item_Name);
        c.Text("listMaterialData", i, "Item_Desc", m.Item_Desc);
    }
}

// Checks the relics themselves and then each table that offers them: level rewards, start cards,
// bosses, modes, NPCs and ads. Most rows follow one pattern of number, category, weight and own
// limit; the exceptions are where a table can also give something other than a relic.
void CheckRelicOffers(Check& c) {
    const auto& t = c.t;
    for (const auto& r : t.listRelicData) {
        int i = Index(t.listRelicData, r);
        // Looks in the dictionary directly instead of calling Relic, which would search for the
        // very row being checked and has no offered category to compare.
        auto key = GameDataDefine::_dicRelic.find(r.No);
        if (key == GameDataDefine::_dicRelic.end() || key->second == RelicTemper::NO_RELIC)
            c.Add("listRelicData", i, "No", "'" + r.No + "' does not map to a relic kind");
        c.Text("listRelicData", i, "Relic", r.Relic);
        c.Text("listRelicData", i, "Desc", r.Desc);
        c.Text("listRelicData", i, "Accu_Desc", r.Accu_Desc);
    }
    // Relic_Type repeats what the relic row already says, so the two are compared here; the drone
    // filter in CheckModes depends on this copy being right.
    for (const auto& r : t.listRelicRewardData) {
        int i = Index(t.listRelicRewardData, r);
        c.Relic("listRelicRewardData", i, "Relic_No", r.Relic_No, "Relic_Type", r.Relic_Type);
        c.Weight("listRelicRewardData", i, "Chance", r.Chance);
        c.OwnLimit("listRelicRewardData", i, "Own_Limit", r.Own_Limit);
    }
    for (const auto& r : t.listStartRewardData) {
        int i = Index(t.listStartRewardData, r);
        c.Weight("listStartRewardData", i, "Chance", r.Chance);
        // Reward_Group decides how Reward_No is read: in group 1 it is a relic, in the others an
        // ordinary reward. The number is an int in this table, so it is turned into text to match
        // the string keys of the indexes.
        if (r.Reward_Group == 1) {
            c.Relic("listStartRewardData", i, "Reward_No", std::to_string(r.Reward_No), "Relic_Type", r.Relic_Type);
        } else if (r.Reward_Type != 11 && r.Reward_Type != 21 && r.Reward_Type != 42) {
            c.Add("listStartRewardData", i, "Reward_Type", "a start reward card gives gold 11, cash 21 or a material 42");
        } else {
            // Reached only for the permitted types 11, 21 and 42, so a wrong type gives one issue
            // and not a second one about its number.
            c.Reward("listStartRewardData", i, r.Reward_Type, std::to_string(r.Reward_No), r.Reward_Qty);
        }
    }
    for (const auto& r : t.listBossRewardData) {
        int i = Index(t.listBossRewardData, r);
        c.Weight("listBossRewardData", i, "Chance", r.Chance);
        // The same split by group as for start cards, except that Reward_No is already text and no
        // category is passed to compare.
        if (r.Reward_Group == 1)
            c.Relic("listBossRewardData", i, "Reward_No", r.Reward_No);
        else
            c.Reward("listBossRewardData", i, r.Reward_Type, r.Reward_No, r.Reward_Qty);
    }
    // The two mode tables share one row type, so one loop serves both; the table name travels with
    // the list to label the issues.
    for (auto [list, table] : {std::pair{&t.listTimeAttackRelicData, "listTimeAttackRelicData"},
                               std::pair{&t.listDailyDungeonRelicData, "listDailyDungeonRelicData"}})
        for (const auto& r : *list) {
            int i = Index(*list, r);
            c.Relic(table, i, "Relic_No", r.Relic_No, "Relic_Type", r.Relic_Type);
            c.Weight(table, i, "Chance", r.Chance);
        }
    for (const auto& r : t.listStoreRewardData) {
        int i = Index(t.listStoreRewardData, r);
        c.Weight("listStoreRewardData", i, "Chance", r.Chance);
        // Narrower than IsRewardType: gold or a character would be a valid reward elsewhere but
        // not in the store. The number is checked only if the type fits.
        if (r.Reward_Type != 41 && r.Reward_Type != 42)
            c.Add("listStoreRewardData", i, "Reward_Type", "the store sells equipment 41 or materials 42");
        else
            c.Reward("listStoreRewardData", i, r.Reward_Type, r.Reward_No, r.Reward_Qty);
        // Type and amount form one price and are reported as one, under Cost_Type, even if only
        // the amount is 0.
        if ((r.Cost_Type != 10 && r.Cost_Type != 20) || r.Cost_Qty <= 0)
            c.Add("listStoreRewardData", i, "Cost_Type", "a price is gold 10 or cash 20 with a positive amount");
    }
    // One row names two relics, A and B, and each has its own category and limit, so both must
    // pass for the offer to be sound.
    for (const auto& r : t.listDevilRewardData) {
        int i = Index(t.listDevilRewardData, r);
        c.Weight("listDevilRewardData", i, "Chance", r.Chance);
        c.Relic("listDevilRewardData", i, "Reward_Relic_A", r.Reward_Relic_A, "Relic_Type_A", r.Relic_Type_A);
        c.Relic("listDevilRewardData", i, "Reward_Relic_B", r.Reward_Relic_B, "Relic_Type_B", r.Relic_Type_B);
        c.OwnLimit("listDevilRewardData", i, "Relic_A_Own_Limit", r.Relic_A_Own_Limit);
        c.OwnLimit("listDevilRewardData", i, "Relic_B_Own_Limit", r.Relic_B_Own_Limit);
    }
    for (const auto& r : t.listTombRewardData) {
        int i = Index(t.listTombRewardData, r);
        c.Weight("listTombRewardData", i, "Chance", r.Chance);
        c.Relic("listTombRewardData", i, "Reward_Relic", r.Reward_Relic, "Relic_Type", r.Relic_Type);
        // Quantity and limit are judged together, which also covers a limit of 0: no quantity is
        // both at least 1 and at most 0. Giving 3 of a relic with a limit of 2 fails, giving 2
        // passes.
        if (r.Reward_Qty < 1 || r.Reward_Qty > r.Own_Limit)
            c.Add("listTombRewardData", i, "Reward_Qty", "must lie from 1 to Own_Limit, or the row is never offered");
    }
    for (const auto& r : t.listDoctorRewardData) {
        int i = Index(t.listDoctorRewardData, r);
        c.Weight("listDoctorRewardData", i, "Chance", r.Chance);
        c.Relic("listDoctorRewardData", i, "Relic_No", r.Relic_No, "Relic_Type", r.Relic_Type);
        c.OwnLimit("listDoctorRewardData", i, "Own_Limit", r.Own_Limit);
    }
    for (const auto& r : t.listADRewardData) {
        int i = Index(t.listADRewardData, r);
        c.Weight("listADRewardData", i, "Chance", r.Chance);
        c.Relic("listADRewardData", i, "Relic_No", r.Relic_No, "Relic_Type", r.Relic_Type);
        c.OwnLimit("listADRewardData", i, "Own_Limit", r.Own_Limit);
    }
    std::map<std::pair<int, int>, std::vector<float>> npc;
    // The rows are grouped by mode and chapter before their sum is judged, so they need not stand
    // next to each other in the table.
    for (const auto& r : t.listNPCChanceData) {
        c.Weight("listNPCChanceData", Index(t.listNPCChanceData, r), "Chance", r.Chance);
        npc[{r.Mode, r.Chapter}].push_back(r.Chance);
    }
    for (const auto& [key, chances] : npc) {
        // The chances are floats but are summed as double. Four rows of 0.4, 0.4, 0.1 and 0.1 come
        // to about 1.000000015, because the float values lie slightly above the decimals; the
        // margin of 1e-6 accepts this, where the 1e-9 used for the double drop chances would not.
        double sum = 0;
        for (float f : chances) sum += f;
        // The rows of one mode and chapter are the store, devil, tomb raider and doctor; 1 - sum is "none".
        if (chances.size() > 4 || sum > 1 + 1e-6)
            c.Add("listNPCChanceData", -1, "Chance", "mode " + std::to_string(key.first) + " chapter " +
                                                       std::to_string(key.second) +
                                                       " needs at most four rows whose chances add up to at most 1");
    }
    // There is a single chance per row here and nothing to add up, so each row is judged alone.
    for (const auto& r : t.listADChanceData)
        if (r.Chance < 0 || r.Chance > 1)
            c.Add("listADChanceData", Index(t.listADChanceData, r), "Chance", "a chance must lie from 0 to 1");
}

// Follows products, boxes, quests and the reward lists of the modes to what they give, then the
// texts of push messages, tutorials and errors. The key sets in Check stand in for the parent
// tables, so a reward row may precede or follow its parent.
void CheckShopAndQuests(Check& c) {
    const auto& t = c.t;
    for (const auto& p : t.listShopProductData) {
        int i = Index(t.listShopProductData, p);
        c.Text("listShopProductData", i, "Name", p.Name);
        // Only the kind of price is judged here; the amount is not.
        if (p.Cost_Type != 10 && p.Cost_Type != 20 && p.Cost_Type != 81 && p.Cost_Type != 99)
            c.Add("listShopProductData", i, "Cost_Type", std::to_string(p.Cost_Type) + " is not a cost type (10, 20, 81, 99)");
    }
    // A product can have several reward rows, so each one points back to its product and is
    // checked by itself.
    for (const auto& r : t.listShopProductRewardData) {
        int i = Index(t.listShopProductRewardData, r);
        if (!c.products.count(r.Product_No))
            c.Add("listShopProductRewardData", i, "Product_No", "product '" + r.Product_No + "' has no listShopProductData row");
        c.Reward("listShopProductRewardData", i, r.Reward_Type, r.Reward_No, r.Reward_Qty);
    }
    // These four tables only place existing products in a pop-up, so the product number is the one
    // link to verify. What the product contains is checked through its own reward rows.
    for (auto [list, table] : {std::pair{&t.listPopupShopDailyData, "listPopupShopDailyData"},
                               std::pair{&t.listPopupShopLimitData, "listPopupShopLimitData"},
                               std::pair{&t.listPopupShopWeeklyData, "listPopupShopWeeklyData"},
                               std::pair{&t.listPopupShopFirstData, "listPopupShopFirstData"}})
        for (const auto& r : *list)
            if (!c.products.count(r.Product_No))
                c.Add(table, Index(*list, r), "Product_No", "product '" + r.Product_No + "' has no listShopProductData row");
    for (const auto& r : t.listShopBoxRewardData) {
        int i = Index(t.listShopBoxRewardData, r);
        if (!c.boxes.count(r.Chest_No))
            c.Add("listShopBoxRewardData", i, "Chest_No", "box " + std::to_string(r.Chest_No) + " has no listShopBoxData row");
        // The type is settled first; for anything but equipment the number would be looked up in
        // the wrong table.
        if (r.Reward_Type != 41)
            c.Add("listShopBoxRewardData", i, "Reward_Type", "a box gives one item of equipment (41)");
        else
            c.Reward("listShopBoxRewardData", i, r.Reward_Type, r.Reward_No, r.Reward_Qty);
        c.Weight("listShopBoxRewardData", i, "Rate", r.Rate);
    }
    // A random set may hold only equipment or materials. A set therefore cannot lead to another
    // set, and a draw ends after one step.
    for (const auto& r : t.listShopRandomRewardData) {
        int i = Index(t.listShopRandomRewardData, r);
        c.Weight("listShopRandomRewardData", i, "Rate", r.Rate);
        if (r.Reward_Type == 41)
            c.Item("listShopRandomRewardData", i, "Reward_No", r.Reward_No);
        else if (r.Reward_Type == 42)
            c.Material("listShopRandomRewardData", i, "Reward_No", r.Reward_No);
        else
            c.Add("listShopRandomRewardData", i, "Reward_Type", "a random pick is equipment 41 or a material 42");
    }
    for (const auto& a : t.listAchievementData) c.Text("listAchievementData", Index(t.listAchievementData, a), "Desc", a.Desc);
    // Rewards are separate rows, so an achievement number is verified here before the reward
    // itself.
    for (const auto& r : t.listAchievementRewardData) {
        int i = Index(t.listAchievementRewardData, r);
        if (!c.achievements.count(r.Achievement_No))
            c.Add("listAchievementRewardData", i, "Achievement_No",
                  "achievement " + std::to_string(r.Achievement_No) + " has no listAchievementData row");
        c.Reward("listAchievementRewardData", i, r.Reward_Type, r.Reward_No, r.Reward_Qty);
    }
    for (const auto& r : t.listSeasonRewardData)
        c.Reward("listSeasonRewardData", Index(t.listSeasonRewardData, r), r.Reward_Type, r.Reward_No, r.Reward_Qty);
    for (const auto& r : t.listTimeAttackRewardData)
        c.Reward("listTimeAttackRewardData", Index(t.listTimeAttackRewardData, r), r.Reward_Type, r.Reward_No, r.Reward_Qty);
    for (const auto& r : t.listDailyDungeonRewardData)
        c.Reward("listDailyDungeonRewardData", Index(t.listDailyDungeonRewardData, r), r.Reward_Type, r.Reward_No,
                 r.Reward_Qty);
    for (const auto& p : t.listPushData) {
        int i = Index(t.listPushData, p);
        c.Text("listPushData", i, "Title", p.Title);
        c.Text("listPushData", i, "Text", p.Text);
    }
    // Desc is a list of text keys, one for each line shown, and each is checked. Messages number
    // the lines from 1.
    for (const auto& tut : t.listTutorialData)
        for (std::size_t line = 0; line < tut.Desc.size(); ++line) {
            // The empty key and "x" are caught before Text is called, because Text accepts both as
            // "no text intended".
            const std::string& key = tut.Desc[line];
            // A step without a text never ends, and every later step waits behind it.
            if (key.empty() || key == "x")
                c.Add("listTutorialData", Index(t.listTutorialData, tut), "Desc",
                      "tutorial " + std::to_string(tut.No) + " line " + std::to_string(line + 1) + " has no text");
            else
                c.Text("listTutorialData", Index(t.listTutorialData, tut), "Desc", key);
        }
    for (const auto& e : t.listErrorCodeData)
        c.Text("listErrorCodeData", Index(t.listErrorCodeData, e), "Error_Desc", e.Error_Desc);
}

// [content: modes] ------------------------------------------------------------------------------
std::map<std::pair<int, int>, std::set<int>> RoomsByChapter(const JsonData_Total& t) {
    // Groups the room numbers by mode and chapter. A room listed twice appears once, and a chapter
    // without rooms has no entry.
    std::map<std::pair<int, int>, std::set<int>> rooms;
    for (const auto& s : t.listStageData) rooms[{s.Mode, s.Chapter_No}].insert(s.Stage_No);
    return rooms;
}

// Asks for rooms 1 to count without a gap; rooms beyond count do no harm. {1, 2, 4} passes for 2
// and fails for 3. A count of 0 or less passes, so callers must test for an empty chapter
// separately.
bool HasRooms(const std::set<int>& rooms, int count) {
    for (int r = 1; r <= count; ++r)
        if (!rooms.count(r)) return false;
    return true;
}

// Checks that each mode can be started and played through. The chapter loop comes first because it
// finds the last open normal chapter, and that number then sets how many daily dungeon rooms,
// reward levels and store chapters are required.
void CheckModes(Check& c) {
    const auto& t = c.t;
    // A changeable copy on purpose: looking up a chapter with [] adds an empty set when it has no
    // rooms, which HasRooms and count then handle like any other.
    auto rooms = RoomsByChapter(t);
    int lastNormal = 0, lastHell = 0;
    bool tutorial = false;
    for (const auto& ch : t.listChapterData) {
        int i = Index(t.listChapterData, ch);
        // A closed chapter is skipped before it can count as the tutorial or as the last chapter,
        // and its rooms are not asked for.
        if (ch.IsOpen != 1) continue;  // dropped by the save model
        if (ch.Mode == kNormal && ch.No == 0) tutorial = true;
        // Takes the last row in table order, not the highest number: open rows 1, 3, 2 give 2.
        // Sorting the table differently can therefore change what the later checks require.
        if (ch.Mode == kNormal) lastNormal = ch.No;  // GetOpenedFinalChapterIndex: the last row of the mode
        if (ch.Mode == kHell) lastHell = ch.No;
        // Only normal and hell chapters are measured by MaxStage. Time attack and the daily
        // dungeons have their own room rules further down.
        if ((ch.Mode == kNormal || ch.Mode == kHell) && !HasRooms(rooms[{ch.Mode, ch.No}], ch.MaxStage))
            c.Add("listChapterData", i, "MaxStage",
                  "chapter " + std::to_string(ch.No) + " of mode " + std::to_string(ch.Mode) + " lacks some of rooms 1 to " +
                      std::to_string(ch.MaxStage) + " in listStageData");
        // Needed next to the room check, which accepts a MaxStage of 0 because there is no room to
        // miss.
        if (ch.MaxStage <= 0) c.Add("listChapterData", i, "MaxStage", "a chapter needs rooms");
    }
    // Two things can be missing, the open chapter 0 or its room, and either one makes the tutorial
    // unplayable, so they share one issue.
    if (!tutorial || !rooms[{kNormal, 0}].count(1))
        c.Add("listChapterData", -1, "No", "the tutorial battle needs chapter 0 of mode 1 with its room 1");
    // Below 1 means either that there is no open chapter of the mode or that the mode's last open
    // row is chapter 0, the tutorial.
    if (lastNormal < 1) c.Add("listChapterData", -1, "Mode", "no open normal chapter (mode 1) ends the chapter list");
    if (lastHell < 1) c.Add("listChapterData", -1, "Mode", "no open hell chapter (mode 2)");
    for (int mode : {kNormal, kHell}) {
        // Looks for holes in the numbering. With a last chapter of 5, each of 1 to 5 must have a
        // row, and each absent one is reported separately. A last chapter of 0 skips the loop, as
        // that case is already reported above.
        int last = mode == kNormal ? lastNormal : lastHell;
        for (int ch = 1; ch <= last; ++ch)
            if (!std::any_of(t.listChapterData.begin(), t.listChapterData.end(),
                             [&](const ChapterData& r) { return r.Mode == mode && r.No == ch; }))
                c.Add("listChapterData", -1, "No", "chapter " + std::to_string(ch) + " of mode " + std::to_string(mode) +
                                                       " is missing below the last chapter");
    }
    // Time attack: chapter = difficulty 1 to 4, one room each; grades 1 to 4 on some map.
    for (int d = 1; d <= 4; ++d) {
        // The chapter row and its room are tested together, since one is useless without the
        // other.
        bool chapter = std::any_of(t.listChapterData.begin(), t.listChapterData.end(),
                                   [&](const ChapterData& r) { return r.Mode == kTimeAttack && r.No == d; });
        if (!chapter || !rooms[{kTimeAttack, d}].count(1))
            c.Add("listStageData", -1, "Chapter_No",
                  "time-attack difficulty " + std::to_string(d) + " needs a chapter row and room 1 in mode 3");
        // Grades are collected per map (Stage_No) of this difficulty. One map must have exactly
        // the set 1 to 4: grades 1, 2 on one map and 3, 4 on another do not add up to a full one.
        // Repeated rows collapse in the set.
        std::map<int, std::set<int>> grades;
        for (const auto& g : t.listTimeAttackGradeData)
            if (g.Chapter_No == d) grades[g.Stage_No].insert(g.Grade);
        if (!std::any_of(grades.begin(), grades.end(), [](const auto& m) { return m.second == std::set<int>{1, 2, 3, 4}; }))
            c.Add("listTimeAttackGradeData", -1, "Grade",
                  "time-attack difficulty " + std::to_string(d) + " has no map with the grades 1 to 4");
    }
    // Daily dungeons: chapter 1 of modes 4 to 6; a run has as many rooms as the final cleared normal chapter.
    for (int mode = kGold; mode <= kEquipDungeon; ++mode) {
        // A player who has cleared chapter 12 gets a run of 12 rooms, so with 12 as the last
        // chapter each dungeon needs rooms 1 to 12, and the loop below asks for a reward at each
        // of the 12 levels. If no normal chapter is open, nothing is asked for here.
        if (!HasRooms(rooms[{mode, 1}], lastNormal))
            c.Add("listStageData", -1, "Stage_No", "daily dungeon mode " + std::to_string(mode) +
                                                       " needs rooms 1 to " + std::to_string(lastNormal));
        for (int level = 1; level <= lastNormal; ++level)
            if (!std::any_of(t.listDailyDungeonRewardData.begin(), t.listDailyDungeonRewardData.end(),
                             [&](const DailyDungeonRewardData& r) { return r.Mode == mode && r.Stage_No == level; }))
                c.Add("listDailyDungeonRewardData", -1, "Stage_No", "daily dungeon mode " + std::to_string(mode) +
                                                                        " has no reward for level " + std::to_string(level));
    }
    // Every mode and chapter with NPC chances has an ad chance (the ad offer follows an NPC).
    for (const auto& n : t.listNPCChanceData)
        if (!std::any_of(t.listADChanceData.begin(), t.listADChanceData.end(),
                         [&](const ADChanceData& a) { return a.Mode == n.Mode && a.Chapter == n.Chapter; }))
            c.Add("listNPCChanceData", Index(t.listNPCChanceData, n), "Chapter",
                  "mode " + std::to_string(n.Mode) + " chapter " + std::to_string(n.Chapter) + " has no listADChanceData row");
    // The store offers three distinct rows of the run's chapter.
    for (int ch = 1; ch <= lastNormal; ++ch)
        if (std::count_if(t.listStoreRewardData.begin(), t.listStoreRewardData.end(),
                          [&](const StoreRewardData& r) { return r.Chapter_No == ch && r.Chance > 0; }) < 3)
            c.Add("listStoreRewardData", -1, "Chapter_No", "chapter " + std::to_string(ch) + " has fewer than three store offers");

    // Offers drawn without a drone: enough positive rows of other categories at the lowest unlock.
    auto count = [](const auto& list, auto&& pick) {
        // Counts the rows that can be drawn: not a drone, a weight above 0, and whatever the
        // table's own condition adds. It assumes the worst case, so a table passes only if its
        // offers suffice without the drone category.
        return std::count_if(list.begin(), list.end(), [&](const auto& r) {
            return r.Relic_Type != kDroneRelicType && r.Chance > 0 && pick(r);
        });
    };
    // Chapter 1 is the tightest moment, as later chapters only unlock more rows. Three offers must
    // already be there.
    if (count(t.listRelicRewardData, [](const RelicRewardData& r) { return r.Unlock_Chapter <= 1; }) < 3)
        c.Add("listRelicRewardData", -1, "Unlock_Chapter", "fewer than three relic offers are unlocked in chapter 1");
    // Each of the three groups must have a row of its own; a surplus in one does not help another.
    for (int group = 1; group <= 3; ++group)
        if (count(t.listStartRewardData, [&](const StartRewardData& r) {
                return r.Reward_Group == group && r.Unlock_Chapter <= 1;
            }) < 1)
            c.Add("listStartRewardData", -1, "Reward_Group", "start reward group " + std::to_string(group) +
                                                                 " has no row unlocked in chapter 1");
    // The unlock limit rises with the difficulty: at difficulty 3, rows with Unlock_Chapter up to
    // 3 count, but only those listed for that difficulty.
    for (int d = 1; d <= 4; ++d)
        if (count(t.listTimeAttackRelicData, [&](const TimeAttackAndDailyRelicData& r) {
                return r.Chapter_No == d && r.Unlock_Chapter <= d;
            }) < 9)
            c.Add("listTimeAttackRelicData", -1, "Chapter_No",
                  "difficulty " + std::to_string(d) + " has fewer than nine relics to pick from");
    // Daily dungeon relics are told apart by mode and all belong to chapter 1, so here the unlock
    // limit stays at 1.
    for (int mode = kGold; mode <= kEquipDungeon; ++mode)
        if (count(t.listDailyDungeonRelicData, [&](const TimeAttackAndDailyRelicData& r) {
                return r.Mode == mode && r.Chapter_No == 1 && r.Unlock_Chapter <= 1;
            }) < 9)
            c.Add("listDailyDungeonRelicData", -1, "Mode",
                  "daily dungeon mode " + std::to_string(mode) + " has fewer than nine relics to pick from");
}

// [content: economy] ----------------------------------------------------------------------------
void CheckEconomy(Check& c) {
    // Mostly looks for rows that are missing where the game counts through a range: levels,
    // talents, classes, tiers. Two ranges are derived from the tables themselves, the top account
    // level from the number of level rows and the top item level from the equipment, so adding a
    // level makes the checks demand its costs and rewards too.
    const auto& t = c.t;
    for (int no : {1, 15, 27, 34})
        if (!std::any_of(t.listCoeData.begin(), t.listCoeData.end(), [&](const CoeData& r) { return r.No == no; }))
            c.Add("listCoeData", -1, "No", "coefficient " + std::to_string(no) + " is asked for and has no row");

    // Account levels: ascending from 1; each row's Exp_Sum ends its level; only the last row is 0.
    const auto& lv = t.listUserLvData;
    // With a single row the first level would also be the last, and there would be nothing to
    // level up to. The loop below still runs and may add further issues.
    if (lv.size() < 2) c.Add("listUserLvData", -1, "", "the level table needs at least two rows");
    // Carries the Exp_Sum of the row before. Starting at 0, it makes the first row's sum have to
    // be above 0 and its XP equal to that sum.
    long long previous = 0;
    for (std::size_t k = 0; k < lv.size(); ++k) {
        int i = static_cast<int>(k);
        bool last = k + 1 == lv.size();
        if (lv[k].Level != i + 1) c.Add("listUserLvData", i, "Level", "levels must run 1, 2, ... in order");
        // The top row is marked by 0 instead of a sum, so it is exempt from growing. An equal sum
        // is refused too, as it would make a level that takes no experience.
        if (last ? lv[k].Exp_Sum != 0 : lv[k].Exp_Sum <= previous)
            c.Add("listUserLvData", i, "Exp_Sum", last ? "the top level's Exp_Sum must be 0"
                                                       : "Exp_Sum must grow and be above 0 below the top level");
        // Sums of 100 and 250 require XP of 100 and 150. The top row is left out because its sum
        // of 0 is a marker and not an amount.
        if (!last && lv[k].XP != lv[k].Exp_Sum - previous)
            c.Add("listUserLvData", i, "XP", "XP must be the experience within the level (Exp_Sum minus the previous one)");
        // Updated even after an issue, so one wrong sum is judged against its neighbours and does
        // not throw off the remaining rows.
        previous = lv[k].Exp_Sum;
    }
    // Rows run from level 1 without gaps if the loop above found nothing, so their number is the
    // top level. Idle rewards and character costs must both reach that far.
    int maxLevel = static_cast<int>(lv.size());
    for (int level = 1; level <= maxLevel; ++level) {
        if (!std::any_of(t.listTimeRewardData.begin(), t.listTimeRewardData.end(),
                         [&](const TimeRewardData& r) { return r.Lv == level; }))
            c.Add("listTimeRewardData", -1, "Lv", "no idle reward row for account level " + std::to_string(level));
        if (!std::any_of(t.listCharacterUpgradeData.begin(), t.listCharacterUpgradeData.end(),
                         [&](const CharacterUpgradeData& r) { return r.Char_Level == level; }))
            c.Add("listCharacterUpgradeData", -1, "Char_Level", "no level-up cost for character level " + std::to_string(level));
    }
    for (const auto& r : t.listTimeRewardData) {
        int i = Index(t.listTimeRewardData, r);
        // The three chances belong to separate kinds of reward, so each is limited to 0 to 1 alone
        // and their sum is not looked at.
        for (auto [chance, column] : {std::pair{r.Coin_Chance, "Coin_Chance"}, std::pair{r.Material_Chance, "Material_Chance"},
                                      std::pair{r.Saphire_Chance, "Saphire_Chance"}})
            if (chance < 0 || chance > 1) c.Add("listTimeRewardData", i, column, "a chance must lie from 0 to 1");
    }
    for (int order = 1; order <= 8; ++order)
        if (!std::any_of(t.listCharacterTalentData.begin(), t.listCharacterTalentData.end(),
                         [&](const CharacterTalentData& r) { return r.Order == order; }))
            c.Add("listCharacterTalentData", -1, "Order", "the game reads talent " + std::to_string(order) + " and it has no row");

    // Characters: a new account owns an open character.
    if (!std::any_of(t.listCharacterData.begin(), t.listCharacterData.end(),
                     [](const CharacterData& r) { return r.Default == 1 && r.Is_Open == 1; }))
        c.Add("listCharacterData", -1, "Default", "no open character is owned by a new account");

    // Items the game names.
    for (const char* no : {"42001", "42002", "42003", "42004", "42005", "43001", "43002", "43003", "43004"})
        if (!c.materials.count(no)) c.Add("listMaterialData", -1, "No", std::string("material '") + no + "' is missing");
    // Both starting items are referred to by number in code. Being present is not enough: the part
    // must be 1, a weapon, and the end test guards the access to the row.
    auto weapon = c.equipment.find("41010101");
    if (weapon == c.equipment.end() || weapon->second->Equip_Part != 1)
        c.Add("listEquipmentData", -1, "No", "a new player's weapon '41010101' is missing");
    auto empty = c.equipment.find("41010100");
    if (empty == c.equipment.end() || empty->second->Group != 100)
        c.Add("listEquipmentData", -1, "No", "the empty-weapon stand-in '41010100' of group 100 is missing");
    // Counts the items per group and class in this loop and is read again below, where the fusing
    // chain is followed.
    std::map<std::pair<int, int>, int> byGroupClass;
    for (const auto& e : t.listEquipmentData) {
        int i = Index(t.listEquipmentData, e);
        bool digits = e.No.size() == 8 && std::all_of(e.No.begin(), e.No.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits || std::stoi(e.No.substr(6)) != e.Class)
            c.Add("listEquipmentData", i, "No", "an item number is eight digits ending with its class");
        else if (e.Group != 100 && std::stoi(e.No.substr(3, 3)) != e.Group)
            c.Add("listEquipmentData", i, "No", "digits 4 to 6 of an item number are its group (its sprite)");
        if (e.Group == 100) continue;
        if (e.Class < 1 || e.Class > 6) c.Add("listEquipmentData", i, "Class", "a class lies from 1 to 6");
        // The last two digits of the group count: 503 gives kind 3, while 500 and 506 are refused.
        if (e.Equip_Part == 5 && (e.Group % 100 < 1 || e.Group % 100 > 5))
            c.Add("listEquipmentData", i, "Group", "a drone's group gives its kind: group mod 100 from 1 to 5");
        if (e.Max_Lv < 1) c.Add("listEquipmentData", i, "Max_Lv", "an item needs a level");
        // Compares with exactly 2, so the pair is reported when the second item turns up and not
        // again for a third.
        if (++byGroupClass[{e.Group, e.Class}] == 2)
            c.Add("listEquipmentData", i, "Class", "two items share group " + std::to_string(e.Group) + " and class " +
                                                       std::to_string(e.Class) + " (the forge looks items up by both)");
    }
    // Follows the fusing chain one step at a time. A group with classes 1, 2 and 4 is reported at
    // class 2, because class 3 is missing, and again at class 4, for lack of class 5. Class 6 is
    // the top and needs no successor.
    for (const auto& [key, n] : byGroupClass)
        if (key.second < 6 && !byGroupClass.count({key.first, key.second + 1}))
            c.Add("listEquipmentData", -1, "Class", "group " + std::to_string(key.first) + " has class " +
                                                        std::to_string(key.second) + " but no item to fuse it into");
    // Taken over all items, so the most upgradable one sets the range. With no items it stays 0
    // and neither loop below runs.
    int maxItemLevel = 0;
    for (const auto& e : t.listEquipmentData) maxItemLevel = std::max(maxItemLevel, e.Max_Lv);
    // Stops one short of the top: with a maximum of 20 there are 19 steps to pay for, from levels
    // 1 to 19.
    for (int level = 1; level < maxItemLevel; ++level)
        if (!std::any_of(t.listEquipmentUpgradeCost.begin(), t.listEquipmentUpgradeCost.end(),
                         [&](const EquipmentUpgradeCost& r) { return r.Equipment_Lv == level; }))
            c.Add("listEquipmentUpgradeCost", -1, "Equipment_Lv", "no upgrade cost from level " + std::to_string(level));
    // Includes the top level, unlike the costs above, because a finished item can be dismantled as
    // well: 20 yields for a maximum of 20.
    for (int level = 1; level <= maxItemLevel; ++level)
        if (!std::any_of(t.listEquipDismantleLvData.begin(), t.listEquipDismantleLvData.end(),
                         [&](const EquipDismantleLvData& r) { return r.Equipment_Lv == level; }))
            c.Add("listEquipDismantleLvData", -1, "Equipment_Lv", "no dismantle yield for level " + std::to_string(level));
    for (int cls = 1; cls <= 6; ++cls)
        if (!std::any_of(t.listEquipDismantleClassData.begin(), t.listEquipDismantleClassData.end(),
                         [&](const EquipDismantleClassData& r) { return r.Equipment_Class == cls; }))
            c.Add("listEquipDismantleClassData", -1, "Equipment_Class", "no dismantle yield for class " + std::to_string(cls));

    // Boxes: the first box opened by key or ad is limited to a weapon of class 2 (normal) or 3 (special).
    for (const auto& box_and_class : {std::pair{61001, 2}, std::pair{61002, 3}}) {
        const int chest = box_and_class.first, cls = box_and_class.second;  // captured below (clang 14)
        auto box = std::find_if(t.listShopBoxData.begin(), t.listShopBoxData.end(),
                                [&](const ShopBoxData& b) { return b.Chest_No == chest; });
        // Without the box row there are no prices to read, so the contents of that box are not
        // looked at either.
        if (box == t.listShopBoxData.end()) {
            c.Add("listShopBoxData", -1, "Chest_No", "box " + std::to_string(chest) + " is missing");
            continue;
        }
        if (box->One_Cost_Qty <= 0 || box->Ten_Cost_Qty <= 0)
            c.Add("listShopBoxData", Index(t.listShopBoxData, *box), "One_Cost_Qty", "a box needs its prices");
        // All conditions must hold for one and the same row: this box, a weight above 0, a known
        // item, a weapon, and the required class. A weapon with weight 0 does not help, as it
        // could not be drawn for the first opening.
        bool first = std::any_of(t.listShopBoxRewardData.begin(), t.listShopBoxRewardData.end(), [&](const ShopBoxRewardData& r) {
            auto it = c.equipment.find(r.Reward_No);
            return r.Chest_No == chest && r.Rate > 0 && it != c.equipment.end() && it->second->Equip_Part == 1 &&
                   it->second->Class == cls;
        });
        if (!first)
            c.Add("listShopBoxRewardData", -1, "Reward_No", "box " + std::to_string(chest) + " holds no weapon of class " +
                                                                std::to_string(cls) + " for its first opening");
    }
    // Season: every tier up to the points a group can give has a reward on both tracks.
    std::map<int, int> points;
    // The number of listSeasonData rows of a group is its number of tiers, as each row stands for
    // one point. A group of 30 rows needs tiers 1 to 30 on tracks 0 and 1, which makes 60 rewards.
    for (const auto& s : t.listSeasonData) ++points[s.Group];
    for (const auto& groupTiers : points)
        for (int group = groupTiers.first, tiers = groupTiers.second, tier = 1; tier <= tiers; ++tier)
            for (int track : {0, 1})
                if (!std::any_of(t.listSeasonRewardData.begin(), t.listSeasonRewardData.end(), [&](const SeasonRewardData& r) {
                        // One matching row is enough, whatever it gives; the reward itself is
                        // judged in CheckShopAndQuests.
                        return r.Group == group && r.Tier == tier && r.Pass_Type == track;
                    }))
                    c.Add("listSeasonRewardData", -1, "Tier", "season group " + std::to_string(group) + " tier " +
                                                                  std::to_string(tier) + " has no reward on track " +
                                                                  std::to_string(track));
}

// [content: texts] ------------------------------------------------------------------------------
void CheckTexts(Check& c) {
    // Makes sure the texts exist in sufficient number and in each language. Whether a tutorial
    // line's key can be found is left to CheckShopAndQuests, so the two passes together cover the
    // tutorials.
    const auto& t = c.t;
    // Tutorials shown (every type but the flags 18 and 19) need their lines; step 21 two prompts.
    for (int type = 1; type <= 24; ++type) {
        if (type == 18 || type == 19) continue;
        auto it = std::find_if(t.listTutorialData.begin(), t.listTutorialData.end(),
                               [&](const TutorialData& r) { return r.No == type; });
        // Only the number of lines is compared here, so a tutorial with more lines than needed
        // passes. A missing row and a row with too few lines give the same issue.
        std::size_t need = type == 21 ? 2 : 1;
        if (it == t.listTutorialData.end() || it->Desc.size() < need)
            c.Add("listTutorialData", -1, "Desc", "tutorial " + std::to_string(type) + " needs at least " +
                                                      std::to_string(need) + " line(s)");
    }
    // The server error codes the game acts on, and the retry-or-quit row "x".
    for (const char* code : {"0", "1", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "22", "23", "24", "25",
                             "41", "42", "43", "44", "95", "96", "97", "98", "101", "201", "202", "203", "204", "401",
                             "402", "403", "404", "405", "406", "407", "501", "502", "503", "504", "601", "x"})
        if (!std::any_of(t.listErrorCodeData.begin(), t.listErrorCodeData.end(),
                         [&](const ErrorCodeData& r) { return r.Code == code; }))
            c.Add("listErrorCodeData", -1, "Code", std::string("error code '") + code + "' has no row");
    // Every text row is written in the three languages the options offer.
    for (auto [list, table] : {std::pair{&t.listLocalizingData, "listLocalizingData"},
                               std::pair{&t.listLocalizingData_JsonFile, "listLocalizingData_JsonFile"},
                               std::pair{&t.listLocalizingData_Scene, "listLocalizingData_Scene"}}) {
        // Created anew for each table: a key may appear in two of the tables, but not twice in
        // one.
        std::set<std::string> keys;
        for (const auto& r : *list) {
            int i = Index(*list, r);
            // Languages are judged separately, so a row with only its Korean text gives two
            // issues, for jp and en.
            for (auto [value, column] : {std::pair{&r.ko, "ko"}, std::pair{&r.jp, "jp"}, std::pair{&r.en, "en"}})
                if (value->empty()) c.Add(table, i, column, "text of '" + r.Key + "' is empty");
            // The first row with a key stays in the set and each repetition is reported at its own
            // row, which is the one without effect.
            if (!keys.insert(r.Key).second) c.Add(table, i, "Key", "key '" + r.Key + "' is given twice (the first wins)");
        }
    }
}

}  // namespace

// Answers whether what the rows point to exists. The explicit std::move is needed because issues
// is a member of the local object: returning it plainly would copy the whole list.
std::vector<TableIssue> CheckTableReferences(const JsonData_Total& tables) {
    Check c(tables);
    CheckRooms(c);
    CheckEnemies(c);
    CheckItems(c);
    CheckRelicOffers(c);
    CheckShopAndQuests(c);
    return std::move(c.issues);
}

// Answers whether the game finds all it asks for. It builds its own Check, so it can be called
// without the reference passes and does not repeat their issues.
std::vector<TableIssue> CheckTableContent(const JsonData_Total& tables) {
    Check c(tables);
    CheckModes(c);
    CheckEconomy(c);
    CheckTexts(c);
    return std::move(c.issues);
}

// References come first in the result, then content. The content issues are moved out of their
// list, which is discarded afterwards, so their strings are not copied.
std::vector<TableIssue> CheckTableSet(const JsonData_Total& tables) {
    auto issues = CheckTableReferences(tables);
    auto content = CheckTableContent(tables);
    issues.insert(issues.end(), std::make_move_iterator(content.begin()), std::make_move_iterator(content.end()));
    return issues;
}

// Changes the issues in place and has to run before they are printed if the file is to appear in
// the text. A table that is not in the map keeps its current file name, which is empty for issues
// made here, and ToString then starts with the table.
void NameTableFiles(std::vector<TableIssue>& issues, const std::map<std::string, std::string>& assetOfTable) {
    for (auto& issue : issues)
        if (auto it = assetOfTable.find(issue.table); it != assetOfTable.end()) issue.file = it->second;
}

}  // namespace qm
