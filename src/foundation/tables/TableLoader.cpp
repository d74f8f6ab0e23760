#include "foundation/tables/TableLoader.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '\'';
    quoted += s;
    quoted += '\'';
    return quoted;
}

// Line and column (both from 1) of a byte offset (from 0) of the text.
std::string DescribePosition(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(offset) + ")";
}

// Where in the tables a parse stopped: the table, the row and the column being read, found by
// reading the text again with a reader that keeps its path (the parser's own errors give only a
// byte, and a number too large for its type gives not even that).
class PathReader : public nlohmann::json_sax<Json> {
public:
    std::string Where() const {
        std::string out;
        for (std::size_t depth = 0; depth < path_.size(); ++depth) {
            const Level& l = path_[depth];
            if (depth == 0 && l.object && !l.key.empty()) out += "table " + Quote(l.key);
            else if (depth == 1 && !l.object && l.index > 0) out += ", row " + std::to_string(l.index - 1);
            else if (depth == 2 && l.object && !l.key.empty()) out += ", column " + Quote(l.key);
        }
        return out;
    }
    std::size_t byte = 0;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        Value();
        path_.push_back({true, {}, 0});
        return true;
    }
    bool key(string_t& k) override {
        path_.back().key = k;
        return true;
    }
    bool end_object() override {
        path_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        path_.push_back({false, {}, 0});
        return true;
    }
    bool end_array() override {
        path_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }

private:
    struct Level {
        bool object;
        std::string key;
        std::size_t index;  // values begun so far in an array
    };
    bool Value() {
        if (!path_.empty() && !path_.back().object) ++path_.back().index;
        return true;
    }
    std::vector<Level> path_;
};

bool ParseAsset(const platform::TextAsset& asset, Json& out, std::string& error) {
    std::string_view text = asset.text;
    std::size_t skipped = 0;
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
        skipped = kBom.size();
    }
    try {
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond what the parser holds (1e400).
        PathReader reader;
        Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, false);
        // The byte counts from 1 and points at the character where parsing stopped.
        std::size_t offset = skipped + (reader.byte > 0 ? reader.byte - 1 : 0);
        const std::string where = reader.Where();
        error = "table asset " + Quote(asset.name) + ": invalid JSON at " + DescribePosition(asset.text, offset) +
                (where.empty() ? "" : " (" + where + ")") + ": " + e.what();
        return false;
    }
    if (!out.is_object()) {
        error = "table asset " + Quote(asset.name) + ": expected one JSON object of tables, found " +
                out.type_name();
        return false;
    }
    return true;
}

// The column names of a row type, from a default row written out.
template <typename Row>
const std::set<std::string>& ColumnsOf() {
    static const std::set<std::string> columns = [] {
        std::set<std::string> names;
        Json proto = Row{};
        for (const auto& item : proto.items()) names.insert(item.key());
        return names;
    }();
    return columns;
}

// What a strict load finds wrong with a row as read: a column it does not give, or a value the
// row type keeps differently (a wrapped or truncated integer, a number beyond a float's range, a
// boolean, null or a number where another kind is due).
template <typename Row>
void CheckColumns(const Json& given, const Row& row, std::size_t index, std::vector<std::string>& faults) {
    const platform::OrderedJson kept = row;
    for (const auto& item : kept.items()) {
        const std::string where = "row " + std::to_string(index) + ", column " + Quote(item.key());
        auto it = given.find(item.key());
        if (it == given.end()) {
            faults.push_back(where + ": missing");
            continue;
        }
        const auto& want = item.value();
        const Json& have = *it;
        bool same = true;
        if (want.is_number_integer())
            same = (have.is_number_integer() || have.is_number_unsigned()) && have.dump() == want.dump();
        else if (want.is_number_float())
            // A float column keeps the nearest float; out of its range the value is lost.
            same = have.is_number() && std::isfinite(static_cast<float>(have.get<double>()));
        else
            same = have == Json(want);
        if (!same) faults.push_back(where + ": " + have.dump() + " is kept as " + want.dump());
    }
}

// Whether an object's keys are these, in order (an object that is not one has none).
bool SameKeys(const Json& element, const std::vector<std::string_view>& keys) {
    if (!element.is_object() || element.size() != keys.size()) return false;
    std::size_t k = 0;
    for (const auto& [key, value] : element.get_ref<const Json::object_t&>())
        if (key != keys[k++]) return false;
    return true;
}

// Reads the rows of one table; on failure says which row and column, and why.
template <typename Row>
bool ReadRows(const Json& value, std::vector<Row>& out, std::string& error,
              std::set<std::string>& unknownColumns, std::vector<std::string>* columnFaults) {
    if (!value.is_array()) {
        error = std::string("expected a list of rows, found ") + value.type_name();
        return false;
    }
    const auto& columns = ColumnsOf<Row>();
    out.clear();
    out.reserve(value.size());
    // The keys of the row before, whose columns were looked up already: rows of a table
    // mostly give the same keys, and then none is looked up again.
    std::vector<std::string_view> lastKeys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& element = value[i];
        Row row{};
        try {
            element.get_to(row);
        } catch (const Json::exception& e) {
            error = "row " + std::to_string(i);
            if (element.is_object()) {
                // Find the column whose value the row type refuses: read each key on its own.
                for (const auto& item : element.items()) {
                    Json single = Json::object();
                    single[item.key()] = item.value();
                    Row probe{};
                    try {
                        single.get_to(probe);
                    } catch (const Json::exception& columnError) {
                        error += ", column " + Quote(item.key()) + " (value " + item.value().dump() +
                                 "): " + columnError.what();
                        return false;
                    }
                }
            }
            error += ": " + std::string(e.what());
            return false;
        }
        if (!SameKeys(element, lastKeys)) {
            lastKeys.clear();
            for (const auto& item : element.items()) {
                if (!columns.count(item.key())) unknownColumns.insert(item.key());
                lastKeys.emplace_back(item.key());
            }
        }
        if (columnFaults) CheckColumns(element, row, i, *columnFaults);
        out.push_back(std::move(row));
    }
    return true;
}

}  // namespace

TableLoadResult LoadTableSet(const std::vector<platform::TextAsset>& assets,
                             const TableLoadOptions& options) {
    TableLoadResult result;
    if (assets.empty()) {
        result.error = "no table assets: the table folder is empty or missing";
        return result;
    }

    // 1. Parse each asset alone and merge its keys in order, remembering which asset gave each key.
    Json merged = Json::object();
    std::map<std::string, std::string> assetOfKey;
    for (const auto& asset : assets) {
        Json parsed;
        if (!ParseAsset(asset, parsed, result.error)) return result;
        for (auto& item : parsed.items()) {
            auto [it, inserted] = assetOfKey.try_emplace(item.key(), asset.name);
            if (!inserted) {
                result.warnings.push_back("table " + Quote(item.key()) + " is given by assets " +
                                          Quote(it->second) + " and " + Quote(asset.name) +
                                          "; the later one is used");
                it->second = asset.name;
            }
            merged[item.key()] = std::move(item.value());
        }
    }

    result.assetOfTable = assetOfKey;

    // 2. Read the typed rows of every table.
    auto tables = std::make_shared<JsonData_Total>();
    std::vector<std::string> missing;
    std::set<std::string> known;
    bool failed = false;
    tables->ForEachTable([&](const char* key, auto& list) {
        if (failed) return;
        known.insert(key);
        auto it = merged.find(key);
        if (it == merged.end()) {
            missing.push_back(key);
            return;
        }
        std::string error;
        std::set<std::string> unknownColumns;
        std::vector<std::string> columnFaults;
        if (!ReadRows(*it, list, error, unknownColumns, options.strictColumns ? &columnFaults : nullptr)) {
            result.error = "table asset " + Quote(assetOfKey[key]) + ", table " + Quote(key) + ": " + error;
            failed = true;
            return;
        }
        for (const auto& column : unknownColumns)
            result.warnings.push_back("table " + Quote(key) + " (asset " + Quote(assetOfKey[key]) +
                                      "): column " + Quote(column) + " is not a column of its rows; ignored");
        for (const auto& fault : columnFaults)
            result.warnings.push_back("table " + Quote(key) + " (asset " + Quote(assetOfKey[key]) + "): " + fault);
    });
    if (failed) return result;

    // A tutorial step without a text never ends, and every later step waits behind it.
    for (std::size_t i = 0; i < tables->listTutorialData.size(); ++i) {
        const TutorialData& row = tables->listTutorialData[i];
        for (std::size_t line = 0; line < row.Desc.size(); ++line)
            if (row.Desc[line].empty()) {
                result.error = "table asset " + Quote(assetOfKey["listTutorialData"]) +
                               ", table \"listTutorialData\": row " + std::to_string(i) + " (tutorial " +
                               std::to_string(row.No) + ") line " + std::to_string(line + 1) + " has no text";
                return result;
            }
    }

    for (const auto& [key, asset] : assetOfKey)
        if (!known.count(key))
            result.warnings.push_back("asset " + Quote(asset) + ": key " + Quote(key) +
                                      " names no table; ignored");

    if (!missing.empty()) {
        std::string names;
        for (const auto& key : missing) names += (names.empty() ? "" : ", ") + key;
        if (options.requireEveryTable) {
            result.error = std::to_string(missing.size()) + " of " +
                           std::to_string(JsonData_Total::kTableCount) + " tables are missing: " + names;
            return result;
        }
        result.warnings.push_back("tables missing, left empty: " + names);
    }

    result.tables = std::move(tables);
    return result;
}

}  // namespace qm
