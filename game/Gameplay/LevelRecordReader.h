#pragma once
// Reads one piece of the level file into a LevelData, applying the limits of LevelFile.h.
// Used by LevelFile, the level check and the fuzz target; keeps one JSON parser alive
// between calls, so reuse one reader.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/LevelData.h"

namespace game {

struct RecordRead {
  std::optional<LevelData> level;  // none when the record is at fault
  std::optional<int> levelNumber;  // as read, also when the record is at fault
  std::string fault;               // why there is no level
  // One line per object skipped and per value replaced, e.g.
  // "listClockData[3]: scale is 0 on x; skipped". The record is still usable.
  std::vector<std::string> warnings;
};

class LevelRecordReader {
 public:
  // Bytes after a piece that must be readable (the parser reads ahead in blocks).
  static constexpr std::size_t kPadding = 64;

  LevelRecordReader();
  ~LevelRecordReader();
  LevelRecordReader(const LevelRecordReader&) = delete;
  LevelRecordReader& operator=(const LevelRecordReader&) = delete;

  // `piece` must be followed by kPadding readable bytes (LevelFile keeps them).
  RecordRead read(std::string_view piece);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
