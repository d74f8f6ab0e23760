#pragma once
// JsonDataManager: the table manager. When created it loads the table set once from
// the packaged folder "NewJson/common" (and a language's override list), and every other manager
// takes the lists it needs from JsonDataManager::_this when it is created; so it runs its creation
// before every other component of its scene (ExecutionOrder).
//
// Failure: bad or incomplete table text is not run on. The manager keeps the table set it had
// (empty at first), logs the error and reports it through IsLoaded / GetLoadError; the app decides
// (it refuses to start).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"
#include "platform/io/Resources.hpp"

namespace qm {

struct JsonData_Total;

// Creation order of the table manager and of the lookup managers that read it.
inline constexpr int kTableManagerExecutionOrder = -1000;
inline constexpr int kTableLookupExecutionOrder = -900;

class JsonDataManager : public Manager<JsonDataManager> {
public:
    static constexpr std::string_view kCommonFolder = "NewJson/common";

    JsonDataManager();
    ~JsonDataManager() override;

    // Assets loaded from "NewJson/common", in load order; kept, read by nothing else.
    std::vector<platform::TextAsset> _listTextAsset_common;
    // Override lists per language, set on the scene object (empty when not set). Each asset of the
    // selected list replaces the whole table set, so its last asset must hold every table.
    std::vector<platform::TextAsset> _listTextAsset_ko;
    std::vector<platform::TextAsset> _listTextAsset_jp;
    std::vector<platform::TextAsset> _listTextAsset_en;
    std::vector<platform::TextAsset> _listTextAsset_ch_simp;
    std::vector<platform::TextAsset> _listTextAsset_ch_trad;
    // The table set; never null (an empty set until a load succeeds).
    std::shared_ptr<JsonData_Total> jsonDataTotal;

    int ExecutionOrder() const override { return kTableManagerExecutionOrder; }
    // Stores _this and loads with "Korean", whatever the device language (texts pick their
    // language later).
    void Awake() override;

    // Builds jsonDataTotal from the resource folder "NewJson/common" of the app's data path and the
    // override list of the language. The language is an engine system-language name: "Korean",
    // "Japanese", "English", "ChineseSimplified" and "ChineseTraditional" select an override list,
    // any other value none. Returns whether the table set was loaded.
    bool LoadJson(std::string_view language);
    // The same with the common assets given (no files read).
    bool LoadJson(std::string_view language, std::vector<platform::TextAsset> commonAssets);

    const std::shared_ptr<JsonData_Total>& GetJsonData() const { return jsonDataTotal; }

    bool IsLoaded() const { return loaded_; }
    const std::string& GetLoadError() const { return loadError_; }
    const std::vector<std::string>& GetLoadWarnings() const { return loadWarnings_; }
    // The asset each table of the set came from (the table check names it).
    const std::map<std::string, std::string>& GetTableAssets() const { return tableAssets_; }

    // The table set of _this, or an empty set (with an error logged) when there is no table
    // manager. Lookup managers call it when they are created.
    static std::shared_ptr<JsonData_Total> CurrentTables();

private:
    const std::vector<platform::TextAsset>* OverrideList(std::string_view language) const;

    bool loaded_ = false;
    std::string loadError_;
    std::vector<std::string> loadWarnings_;
    std::map<std::string, std::string> tableAssets_;
};

}  // namespace qm
