#pragma once
// EnemyDataManager: enemy stats, enemy object templates and the monster log book.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct EnemyData;
struct JsonData_Total;
struct SlimeBookData;

// One enemy object template of the scene: the template's name (World::Instantiate) and the enemy
// number its Enemy carries (Enemy::_iEnemyNo).
struct EnemyPref {
    int _iEnemyNo = 0;
    std::string _strTemplate;
};

class EnemyDataManager : public Manager<EnemyDataManager> {
public:
    std::vector<EnemyPref> _listEnemyPref;                 // set on the scene object
    std::span<const EnemyData> _listEnemyData;             // the enemy table
    std::span<const SlimeBookData> _listEnemyLogBookData;  // the log book, sorted by Order at creation

    EnemyDataManager();
    ~EnemyDataManager() override;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set and sorts the set's log book in place by Order ascending
    // (what Awake does with the table manager's set).
    void Init(std::shared_ptr<JsonData_Total> tables);

    std::span<const EnemyData> GetEnemyDataList() const { return _listEnemyData; }
    // The table row itself (never written); null without a row.
    const EnemyData* GetEnemyDataOrigin(int no) const;
    // A private copy that the caller may scale; none without a row.
    std::optional<EnemyData> GetEnemyDataClone(int no) const;
    const std::vector<EnemyPref>& GetEnemyPrefList() const { return _listEnemyPref; }
    const EnemyPref* GetEnemyPref(int no) const;
    std::span<const SlimeBookData> GetLogBookDataList() const { return _listEnemyLogBookData; }

private:
    std::shared_ptr<JsonData_Total> tables_;
};

}  // namespace qm
