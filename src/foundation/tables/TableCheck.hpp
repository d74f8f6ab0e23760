#pragma once
// Validation of a loaded table set beyond what the loader can see: the numbers that rows name must
// name rows, weights must not be negative, and the rows the game asks for must be there. The
// loader guarantees shape (tables, columns, value types); this check guarantees that the rows hang
// together. It runs as a test on the packaged data set.
//
// Every issue names the table, the row (its index in the list) and the column it concerns.
#include <map>
#include <string>
#include <vector>


namespace qm {

struct JsonData_Total;

struct TableIssue {
    std::string file;    // the asset the table came from, when known (NameTableFiles)
    std::string table;   // table list name, e.g. "listStageEnemyNormal"
    int row = -1;        // index of the row in its list; -1 = the table as a whole
    std::string column;  // empty = the row (or table) as a whole
    std::string message;

    // "<file>: <table> row <row> column <column>: <message>", leaving out what is not given.
    std::string ToString() const;
};

// Cross-references between the rows that exist: spawn rows name enemies, rewards name items,
// characters and random-reward sets, relic offers name relic numbers that map to a kind and have a
// relic row (with the same category), rooms name their spawn sets, sounds and text keys have rows,
// and no weight is negative. Empty tables give no issue.
std::vector<TableIssue> CheckTableReferences(const JsonData_Total& tables);

// What the game expects the packaged set to hold: every chapter has its rooms, the coefficient,
// error-code, level and tutorial rows that the game asks for, start offers and challenge relic
// offers for every chapter and difficulty, complete season tracks, the items and materials the
// game names, and so on.
std::vector<TableIssue> CheckTableContent(const JsonData_Total& tables);

// Both checks, references first.
std::vector<TableIssue> CheckTableSet(const JsonData_Total& tables);

// Names each issue's file from the loader's table-to-asset map.
void NameTableFiles(std::vector<TableIssue>& issues, const std::map<std::string, std::string>& assetOfTable);

}  // namespace qm
