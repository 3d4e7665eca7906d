/*
 * Turns the text of a level file into a list of faults instead of stopping at the first bad record
 * as a lookup does. checkLevelFile settles whole-file problems first, then splits the text through
 * LevelFile and runs one LevelRecordReader over the pieces in order. Read faults, warnings, timer
 * problems and numbering problems go into the same list, so one record can add several entries,
 * and describe() turns an entry into a line.
 */
#include "game/Gameplay/LevelCheck.h"

#include "game/Gameplay/LevelFile.h"
#include "game/Gameplay/LevelRecordReader.h"

namespace game {

namespace {

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string LevelFault::describe() const {
  std::string where = position == 0 ? "level file" : "record " + std::to_string(position);
  if (levelNumber) where += " (level " + std::to_string(*levelNumber) + ")";
  return where + ": " + message;
}

std::vector<LevelFault> checkLevelFile(std::string_view text) {
  std::vector<LevelFault> faults;
  if (text.size() > levelLimits::kMaxTextBytes) {
    faults.push_back({0, std::nullopt, "larger than " + std::to_string(levelLimits::kMaxTextBytes >> 20) + " MiB"});
    return faults;
  }
  // A blank text would otherwise split into a single piece that the loop leaves out, and so look
  // fault-free.
  if (blank(text)) {
    faults.push_back({0, std::nullopt, "empty: it holds no records"});
    return faults;
  }
  // The copy gives the text the padding the reader needs after each piece; the caller's view
  // promises none.
  LevelFile file = LevelFile::fromText(std::string(text));
  const auto& pieces = file.pieces();
  // A separator can remain in the last piece only when the split stopped at the piece cap.
  if (pieces.size() == levelLimits::kMaxPieces && pieces.back().find(';') != std::string_view::npos)
    faults.push_back(
        {0, std::nullopt,
         "more than " + std::to_string(levelLimits::kMaxPieces - 1) + " records; the rest are never read"});
  LevelRecordReader reader;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    std::size_t position = i + 1;
    RecordRead read = reader.read(pieces[i]);
    if (!read.level) faults.push_back({position, read.levelNumber, read.fault});
    for (std::string& w : read.warnings) faults.push_back({position, read.levelNumber, std::move(w)});
    if (read.level) {
      // Timers that never tick: a launcher whose darts cannot move or that fires every frame,
      // and a ray that would flicker every frame.
      const auto& objects = read.level->listClockData;
      for (std::size_t k = 0; k < objects.size(); ++k) {
        const ClockData& c = objects[k];
        std::string where = "object " + std::to_string(k) + ": ";
        if (c.clockType == ClockType::DART_HAZARD && (c.movementVelocity <= 0 || c.waitTime <= 0))
          faults.push_back(
              {position, read.levelNumber,
               where + "a dart launcher needs movementVelocity (dart speed) and waitTime (delay) above 0"});
        if (c.clockType == ClockType::LIGHTNING && c.movementVelocity <= 0 && c.waitTime <= 0)
          faults.push_back({position, read.levelNumber,
                            where + "a death ray needs waitTime (off time) or movementVelocity (on time) above 0"});
      }
    }
    // The cast turns a negative number into a huge one that cannot equal a position, so -1 is
    // reported like any other mismatch.
    if (read.levelNumber && static_cast<std::size_t>(*read.levelNumber) != position)
      faults.push_back({position, read.levelNumber,
                        "levelNumber " + std::to_string(*read.levelNumber) + " breaks the numbering: record " +
                            std::to_string(position) + " must be level " + std::to_string(position)});
    else if (!read.levelNumber && read.level)
      faults.push_back(
          {position, std::nullopt,
           "no levelNumber: record " + std::to_string(position) + " must be level " + std::to_string(position)});
  }
  // The loop above leaves out the last piece: in "{...};{...}" the second record is piece 2 and is
  // reported here.
  if (!blank(pieces.back()))
    faults.push_back(
        {pieces.size(), std::nullopt, "text after the last \";\" is never read (a record without its closing \";\"?)"});
  return faults;
}

}  // namespace game
