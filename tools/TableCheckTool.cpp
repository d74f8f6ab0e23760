// qm_table_check FOLDER   loads the table assets of FOLDER with the game's loader, strictly (every
//                         column given, every value kept as given), runs the game's table check on
//                         them and prints each fault; exit status 1 on any fault, 2 on bad usage.
// qm_table_check --schema prints the tables' columns and kinds, in column order, and the relic
//                         kind of every relic number, as one JSON object.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "foundation/GameDataDefine.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableCheck.hpp"
#include "foundation/tables/TableLoader.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace {

using platform::OrderedJson;

const char* KindOf(const OrderedJson& value) {
    if (value.is_number_integer()) return "int";
    if (value.is_number_float()) return "float";
    if (value.is_string()) return "text";
    if (value.is_array()) return "textlist";
    return "unknown";
}

OrderedJson Schema() {
    OrderedJson tables = OrderedJson::object();
    qm::JsonData_Total proto;
    proto.ForEachTable([&](const char* key, auto& list) {
        using Row = typename std::remove_reference_t<decltype(list)>::value_type;
        const OrderedJson row = Row{};
        OrderedJson columns = OrderedJson::array();
        for (const auto& item : row.items()) columns.push_back({item.key(), KindOf(item.value())});
        tables[key] = std::move(columns);
    });
    OrderedJson relics = OrderedJson::object();
    for (const auto& [number, kind] : qm::GameDataDefine::_dicRelic) relics[number] = static_cast<int>(kind);
    return {{"tables", std::move(tables)}, {"relics", std::move(relics)}};
}

int Check(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << folder.string() << ": not a folder\n";
        return 2;
    }
    bool tables = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") tables = true;
    if (!tables) {
        std::cerr << folder.string()
                  << ": no table assets (.json files) here; give the folder of the table assets, as content/NewJson/common\n";
        return 2;
    }
    const auto assets = platform::Resources(folder.parent_path()).LoadAllText(folder.filename().string());
    qm::TableLoadOptions options;
    options.strictColumns = true;
    const auto result = qm::LoadTableSet(assets, options);
    std::size_t faults = result.warnings.size();
    for (const auto& warning : result.warnings) std::cout << warning << '\n';
    if (!result.ok()) {
        std::cout << result.error << '\n';
        std::cout << assets.size() << " assets; the tables do not load\n";
        return 1;
    }
    auto issues = qm::CheckTableSet(*result.tables);
    qm::NameTableFiles(issues, result.assetOfTable);
    for (const auto& issue : issues) {
        std::cout << issue.ToString() << '\n';
        ++faults;
    }
    std::size_t rows = 0;
    result.tables->ForEachTable([&](const char*, auto& list) { rows += list.size(); });
    std::cout << qm::JsonData_Total::kTableCount << " tables, " << rows << " rows, " << faults << " faults\n";
    return faults == 0 ? 0 : 1;
}

}  // namespace

int Run(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--schema") {
        std::cout << Schema().dump(1) << '\n';
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-') {
        std::filesystem::path folder = std::filesystem::absolute(argv[1]).lexically_normal();
        if (folder.filename().empty()) folder = folder.parent_path();  // a trailing separator
        return Check(folder);
    }
    std::cerr << "usage: qm_table_check FOLDER | --schema (FOLDER: the table assets, as content/NewJson/common)\n";
    return 2;
}

int main(int argc, char** argv) {
    // A loader fault must not end the check without a word.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cout << "the check stopped: " << e.what() << '\n';
        return 1;
    }
}
