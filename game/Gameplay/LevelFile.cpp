/*
 * Owns the level text, cuts it into pieces and finds a level by reading the pieces in order. Both
 * factories end in the private constructor, which sets up the text, the views into it and one
 * PieceInfo per piece. A lookup fills in those entries as it goes, so a later one can pass over
 * pieces numbered for other levels without parsing them, and it stops at a faulty one.
 */
#include "game/Gameplay/LevelFile.h"

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"
#include "game/Gameplay/LevelRecordReader.h"

namespace game {

// What a first read of a piece learnt: its level number or its fault.
struct LevelFile::PieceInfo {
  enum class State : unsigned char { Unread, Numbered, Faulty };
  State state = State::Unread;
  std::int32_t levelNumber = 0;
  std::string fault;
};

std::vector<std::string_view> splitPieces(std::string_view text, std::size_t maxPieces) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // One place stays reserved for the remainder: with a maxPieces of 2, "a;b;c" gives "a" and
  // "b;c".
  while (pieces.size() + 1 < maxPieces) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) break;
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Added even when empty, so the result holds at least one piece and back() is valid on it.
  pieces.push_back(text.substr(start));
  return pieces;
}

LevelFile::LevelFile() : LevelFile(std::string()) {}
// Defined here because PieceInfo and LevelRecordReader are complete types only in this file.
LevelFile::~LevelFile() = default;
LevelFile::LevelFile(LevelFile&&) noexcept = default;
LevelFile& LevelFile::operator=(LevelFile&&) noexcept = default;

LevelFile LevelFile::fromText(std::string text) { return LevelFile(std::move(text)); }

LevelFile::LevelFile(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {
  std::string& t = *text_;
  if (t.size() > levelLimits::kMaxTextBytes) {
    engine::logError("level file: " + std::to_string(t.size()) + " bytes is more than the " +
                     std::to_string(levelLimits::kMaxTextBytes >> 20) + " MiB allowed; no levels");
    t.clear();
  }
  std::size_t size = t.size();
  // The padding goes in before any view is taken, as growing the string can move its buffer, and
  // the size saved above keeps it out of the last piece.
  t.append(LevelRecordReader::kPadding, '\0');
  pieces_ = splitPieces(std::string_view(t).substr(0, size));
  if (pieces_.size() == levelLimits::kMaxPieces && pieces_.back().find(';') != std::string_view::npos)
    engine::logWarn("level file: only the first " + std::to_string(levelLimits::kMaxPieces - 1) + " records are used");
  known_.resize(pieces_.size());
}

LevelFile LevelFile::fromFile(const std::filesystem::path& path) {
  // At most one byte past the cap is read: /dev/zero or a FIFO named as the level file
  // must not take all the memory or wait forever for a text that would be refused anyway.
  engine::FileText read =
      engine::readFileCapped(path, levelLimits::kMaxTextBytes, std::chrono::seconds(5), LevelRecordReader::kPadding);
  if (!read.text) {
    engine::logError("level file " + path.string() + " cannot be read: " + read.error + "; no levels");
    return LevelFile();
  }
  return fromText(std::move(*read.text));
}

bool LevelFile::LevelExists(int level) const { return level >= 1 && static_cast<std::size_t>(level) < pieces_.size(); }

std::optional<LevelData> LevelFile::LoadLevelData(int levelNumber) const {
  if (!reader_) reader_ = std::make_unique<LevelRecordReader>();
  for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
    PieceInfo& info = known_[i];
    if (info.state == PieceInfo::State::Numbered && info.levelNumber != levelNumber) continue;
    // A known match is parsed again, since only its number was kept, not its record.
    if (info.state == PieceInfo::State::Unread || info.state == PieceInfo::State::Numbered) {
      RecordRead read = reader_->read(pieces_[i]);
      if (read.level) {
        info.state = PieceInfo::State::Numbered;
        info.levelNumber = read.level->levelNumber;
        if (info.levelNumber != levelNumber) continue;
        for (const std::string& w : read.warnings) engine::logWarn("level " + std::to_string(levelNumber) + ": " + w);
        return std::move(read.level);
      }
      info.state = PieceInfo::State::Faulty;
      info.fault = std::move(read.fault);
    }
    // Reached by a fault found just now and by one remembered from an earlier lookup, so each
    // lookup that gets this far logs the line again.
    engine::logError("level file: record " + std::to_string(i + 1) + ": " + info.fault + "; level " +
                     std::to_string(levelNumber) + " is not looked up past it");
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace game
