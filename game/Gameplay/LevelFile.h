#pragma once
// The level file: LevelData records as JSON, each followed by ";". The text is split once
// at every ";" (N records give N + 1 pieces; empty pieces count, the last piece is never
// read) and kept, unchanged, for the life of the object.
//
// Reading a record: keys in any order, unknown keys ignored, absent keys keep the
// defaults of LevelData.h. A record that is not JSON, or holds a value of the wrong type
// ("levelNumber": "3"), is a fault of that record: it yields no level.
//
// Limits, so that nothing the file holds can hurt a frame later:
// - the text: at most kMaxTextBytes; a longer file is not used (fromFile stops reading one
//   byte past it, so /dev/zero or a FIFO cannot take the memory). At most kMaxPieces
//   pieces; the text after the last one kept is dropped (one log line).
// - a record: at most kMaxRecordBytes and kMaxNesting levels of nesting, else a fault.
// - objects: the first kMaxObjects of a level are kept. An object is skipped (one log line
//   naming the level and its index) when any number is not finite, when |position| >
//   kMaxPosition, |movementVector| > kMaxMovement or |scale| > kMaxScale on an axis, when
//   movementVelocity, waitTime or arrowRotatingSpeed is negative or above kMaxDuration,
//   when its (or one of its portals') scale is 0 on x or y, or a rotation has length 0.
//   Other rotations are normalised.
// - getStarTime that is negative, not finite or above kMaxDuration reads as 0.
//
// Not thread-safe: lookups remember what they learnt about each piece (see LoadLevelData).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/LevelData.h"

namespace game {

namespace levelLimits {
// 64 MiB: the shipped 25 levels take 40 KB, so some 40 000 levels of that size fit, while
// a stray big file is refused before any parsing.
inline constexpr std::size_t kMaxTextBytes = 64u << 20;
inline constexpr std::size_t kMaxPieces = 65536;
// 4 MiB: a full level of kMaxObjects portal pairs, pretty-printed, is well below it.
inline constexpr std::size_t kMaxRecordBytes = 4u << 20;
// Records nest 5 deep (level, list, object, portals, portal, vector).
inline constexpr std::size_t kMaxNesting = 32;
inline constexpr std::size_t kMaxObjects = 1000;
inline constexpr float kMaxPosition = 1000;
inline constexpr float kMaxMovement = 1000;
inline constexpr float kMaxScale = 100;
inline constexpr float kMaxDuration = 1e5f;
}  // namespace levelLimits

class LevelRecordReader;

class LevelFile {
 public:
  // An empty level file: one empty piece, no levels.
  LevelFile();
  ~LevelFile();
  LevelFile(LevelFile&&) noexcept;
  LevelFile& operator=(LevelFile&&) noexcept;

  static LevelFile fromText(std::string text);
  // A file that cannot be read (missing, a folder, longer than kMaxTextBytes) gives one
  // error line and an empty level file.
  static LevelFile fromFile(const std::filesystem::path& path);

  // The pieces of the split, views into the kept text.
  const std::vector<std::string_view>& pieces() const { return pieces_; }
  std::size_t pieceCount() const { return pieces_.size(); }
  // Levels as the menu counts them: pieces minus one.
  int levelCount() const { return static_cast<int>(pieces_.size()) - 1; }
  // True for 1 to N: 1 <= level < number of pieces.
  bool LevelExists(int level) const;

  // A freshly read record whose levelNumber is `levelNumber`, or none. Behaves as a parse
  // from the first piece up to the first match: a piece before it that is at fault ends
  // the lookup (one error line). What a first read learns of a piece (its number or its
  // fault) is kept, so later lookups fully read only the matching piece.
  std::optional<LevelData> LoadLevelData(int levelNumber) const;

 private:
  explicit LevelFile(std::string text);

  struct PieceInfo;
  // The text followed by the reader's padding; on the heap so that the pieces' views
  // survive a move of the LevelFile.
  std::unique_ptr<std::string> text_;
  std::vector<std::string_view> pieces_;
  mutable std::vector<PieceInfo> known_;
  mutable std::unique_ptr<LevelRecordReader> reader_;
};

// The lookup in the shape the level window's callers use: (number, the piece array).
inline std::optional<LevelData> LoadLevelData(int levelNumber, const LevelFile& levelData) {
  return levelData.LoadLevelData(levelNumber);
}

// Splits at every ";" (N separators give N + 1 pieces), keeping at most `maxPieces`.
std::vector<std::string_view> splitPieces(std::string_view text, std::size_t maxPieces = levelLimits::kMaxPieces);

}  // namespace game
