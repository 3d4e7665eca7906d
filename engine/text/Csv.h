#pragma once
// A small reader for comma-separated tables as spreadsheet tools write them: an optional
// UTF-8 byte order mark, LF or CRLF line ends, quoted fields that may hold commas, doubled
// quotes and line breaks. Bad records are dropped and reported with their line number, so
// one broken row never hides the rest of the table. Safe on any bytes.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CsvRecord {
  int line = 0;  // 1-based line where the record starts
  std::vector<std::string> fields;
};

struct CsvProblem {
  int line = 0;
  std::string message;
};

struct CsvTable {
  std::vector<CsvRecord> records;  // blank lines are not records
  std::vector<CsvProblem> problems;
};

CsvTable parseCsv(std::string_view text);

}  // namespace engine
