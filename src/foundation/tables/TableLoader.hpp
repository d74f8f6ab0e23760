#pragma once
// The table loader, as a pure function of the text assets (JsonDataManager reads the
// assets through platform::Resources and calls it).
//
// Mend of a naive join: instead of joining the asset texts by dropping first and last
// characters (which breaks on a byte-order mark, a trailing line break or trailing blanks), each
// asset is parsed on its own and their keys are merged in the given (folder) order; for well-formed
// assets the result is the same. Bad table text is an error that names the asset, the table, the
// row, the column and the position, and no table set is returned: the game does not run on a
// partial table set.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Resources.hpp"

namespace qm {

struct JsonData_Total;

struct TableLoadOptions {
    // Every one of the 62 tables must be present (the readers assume every list exists). Off: a
    // missing table is left empty and named in the warnings.
    bool requireEveryTable = true;
    // Every row must give every column of its table, each with a value its column keeps as given
    // (an integer in range for an integer column, a number for a number column); each departure is
    // a warning. Off for the game, which keeps a column's default; on for the table tools.
    bool strictColumns = false;
};

struct TableLoadResult {
    std::shared_ptr<JsonData_Total> tables;  // the table set; null when loading failed
    std::string error;                       // why it failed; empty on success
    // Keys that name no table, keys given by two assets (the later one wins), columns that no row
    // type has (ignored), tables left empty because they were missing; with strictColumns, missing
    // columns and values their column does not keep.
    std::vector<std::string> warnings;
    // The asset each table was read from (the later one when two give it).
    std::map<std::string, std::string> assetOfTable;

    bool ok() const { return tables != nullptr; }
};

// Parses each asset alone (a UTF-8 byte-order mark is dropped; blanks around the object are
// allowed), merges the keys of all assets in the given order (a key given again replaces the
// earlier one) and reads the typed rows of every table. A single asset is the whole set; an empty
// list is an error.
TableLoadResult LoadTableSet(const std::vector<platform::TextAsset>& assets,
                             const TableLoadOptions& options = {});

}  // namespace qm
