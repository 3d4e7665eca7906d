#pragma once
// The level file's own check, for `vantorix levels check`: reads every record the way a
// lookup does and reports each problem as one line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelFault {
  std::size_t position = 0;        // 1-based piece index; 0 for the file as a whole
  std::optional<int> levelNumber;  // when the record's number could be read
  std::string message;

  // One line: `record 3 (level 3): field "levelNumber" is not an integer`.
  std::string describe() const;
};

// Faults found: invalid JSON or wrong types, numbering that breaks "the k-th record has
// levelNumber k", skipped objects and replaced values, text after the last ";", an empty
// file. None for a good file.
std::vector<LevelFault> checkLevelFile(std::string_view text);

}  // namespace game
