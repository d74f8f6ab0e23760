/*
 * Builds a table set from the common assets, lets the chosen language's override assets replace
 * it, and hands it out by shared pointer. A load works on a local set and stores it in
 * jsonDataTotal as its last step, so a failure on the way leaves the earlier set in place. Readers
 * that took the pointer before a reload keep the set they have.
 */
#include "foundation/tables/JsonDataManager.hpp"

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableLoader.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace qm {

JsonDataManager::JsonDataManager() : jsonDataTotal(std::make_shared<JsonData_Total>()) {}

JsonDataManager::~JsonDataManager() = default;

void JsonDataManager::Awake() {
    SetThis();
    LoadJson("Korean");
}

// The match is exact, so "korean" gives nullptr. A null result and an empty list both leave the
// common set in force.
const std::vector<platform::TextAsset>* JsonDataManager::OverrideList(std::string_view language) const {
    if (language == "Korean") return &_listTextAsset_ko;
    if (language == "Japanese") return &_listTextAsset_jp;
    if (language == "English") return &_listTextAsset_en;
    if (language == "ChineseSimplified") return &_listTextAsset_ch_simp;
    if (language == "ChineseTraditional") return &_listTextAsset_ch_trad;
    return nullptr;
}

bool JsonDataManager::LoadJson(std::string_view language) {
    platform::Resources resources(gameObject() ? world().app().dataPath : std::string());
    return LoadJson(language, resources.LoadAllText(kCommonFolder));
}

bool JsonDataManager::LoadJson(std::string_view language, std::vector<platform::TextAsset> commonAssets) {
    // Reset first, so after a failed reload IsLoaded is false even while jsonDataTotal still holds
    // an earlier set.
    loaded_ = false;
    loadError_.clear();
    loadWarnings_.clear();
    tableAssets_.clear();

    auto fail = [&](std::string error) {
        loadError_ = std::move(error);
        platform::LogError("JsonDataManager: the table set was not loaded: {}", loadError_);
        return false;
    };
    auto keepWarnings = [&](const TableLoadResult& result) {
        for (const auto& w : result.warnings) {
            platform::LogWarning("JsonDataManager: {}", w);
            loadWarnings_.push_back(w);
        }
    };

    // 1-3. The common folder, each asset parsed alone and merged in load order.
    _listTextAsset_common.clear();
    for (auto& asset : commonAssets) _listTextAsset_common.push_back(std::move(asset));
    TableLoadResult result = LoadTableSet(_listTextAsset_common);
    if (!result.ok()) {
        if (_listTextAsset_common.empty())
            return fail("no table assets in the resource folder \"" + std::string(kCommonFolder) + "\"");
        return fail(result.error);
    }
    keepWarnings(result);
    tableAssets_ = std::move(result.assetOfTable);
    std::shared_ptr<JsonData_Total> tables = std::move(result.tables);

    // 4. The language's override list: each asset alone replaces the whole set.
    if (const auto* overrides = OverrideList(language)) {
        // With assets A and B, both must load, but only B's tables and asset names remain, while
        // the warnings of both are kept. A failure in A ends the load before B is tried.
        for (const auto& asset : *overrides) {
            TableLoadResult one = LoadTableSet({asset});
            if (!one.ok()) return fail("override list of " + std::string(language) + ": " + one.error);
            keepWarnings(one);
            tableAssets_ = std::move(one.assetOfTable);
            tables = std::move(one.tables);
        }
    }

    jsonDataTotal = std::move(tables);
    loaded_ = true;
    return true;
}

std::shared_ptr<JsonData_Total> JsonDataManager::CurrentTables() {
    if (auto* manager = _this.get()) return manager->jsonDataTotal;
    platform::LogError("JsonDataManager: no table manager exists; the lookups start with empty tables");
    // Each such call makes its own empty set, so callers get a non-null pointer but share nothing.
    return std::make_shared<JsonData_Total>();
}

}  // namespace qm
