/*
 * Parses one piece as JSON and copies it into a LevelData, telling two kinds of trouble apart. A
 * value of the wrong type, or an integer beyond 32 bits, stops the Mapper, and the whole record is
 * then at fault. A number that maps well but breaks a limit costs only its object, or is replaced,
 * and leaves a warning. read() walks the top-level keys, hands each list entry to
 * Mapper::readClock and then to objectFault, and fills in the level last. Successive reads share
 * the parser in Impl, so a reader serves one read at a time.
 */
#include "game/Gameplay/LevelRecordReader.h"

#include <simdjson.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "game/Gameplay/LevelFile.h"

namespace game {

namespace lim = levelLimits;
using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// The padding constant in the header is a plain number, as the header does not include simdjson;
// this stops the build if the library needs more.
static_assert(LevelRecordReader::kPadding >= simdjson::SIMDJSON_PADDING);

namespace {

// Where a value sits in the record ("listClockData[3].scale.x"); spelt out only for a
// message, so reading a field costs no allocation.
struct Path {
  // Points at a Path on a caller's stack, so a Path must not outlive the call that built it.
  const Path* parent = nullptr;
  std::string_view name;
  long index = -1;

  // Builds the text from the root down. A list entry has an index but no name, so its "[3]" joins
  // the list's name without a dot, while a "scale" after it gets one.
  std::string str() const {
    std::string s = parent ? parent->str() : std::string();
    if (!name.empty()) {
      if (!s.empty()) s += '.';
      s += name;
    }
    if (index >= 0) s += '[' + std::to_string(index) + ']';
    return s;
  }
};

float toFloat(double d) {
  // A double beyond the float range does not convert; it reads as infinite instead.
  if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Maps JSON values onto record fields; the first value of a wrong type stops it.
class Mapper {
 public:
  const std::string& error() const { return error_; }

  // Returns false so that a reader can record the message and give up in one statement; the
  // callers above pass the false on.
  bool fail(const Path& path, std::string_view what) {
    error_ = "field \"" + path.str() + "\" " + std::string(what);
    return false;
  }

  bool readInt(element v, const Path& path, std::int32_t& out) {
    std::int64_t i = 0;
    // A number written with a fraction, such as 3.0, is refused here too.
    if (v.get_int64().get(i) != simdjson::SUCCESS) return fail(path, "is not an integer");
    if (i < INT32_MIN || i > INT32_MAX) return fail(path, "is out of the 32-bit range");
    out = static_cast<std::int32_t>(i);
    return true;
  }

  template <typename Enum>
  bool readEnum(element v, const Path& path, Enum& out) {
    std::int32_t i = 0;
    if (!readInt(v, path, i)) return false;
    out = static_cast<Enum>(i);
    return true;
  }

  bool readFloat(element v, const Path& path, float& out) {
    double d = 0;
    // Whole numbers are accepted as well. A number such as 1e39 is no error at this point: it
    // becomes infinite and is caught by the finiteness tests after mapping.
    if (v.get_double().get(d) != simdjson::SUCCESS) return fail(path, "is not a number");
    out = toFloat(d);
    return true;
  }

  bool readBool(element v, const Path& path, bool& out) {
    if (v.get_bool().get(out) != simdjson::SUCCESS) return fail(path, "is not true or false");
    return true;
  }

  // An object of one-letter keys taken from `keys` ("xyz"); other keys are ignored.
  bool readComponents(element v, const Path& path, std::string_view keys, float* out) {
    object o;
    if (v.get_object().get(o) != simdjson::SUCCESS) return fail(path, "is not an object");
    for (auto field : o) {
      if (field.key.size() != 1) continue;
      std::size_t k = keys.find(field.key[0]);
      if (k == std::string_view::npos) continue;
      if (!readFloat(field.value, Path{&path, field.key}, out[k])) return false;
    }
    return true;
  }

  bool readVec2(element v, const Path& path, engine::Vec2& out) {
    // Starts from zeros, not from the value already in out, so {"x": 2} gives (2, 0) whatever
    // default the field had.
    float c[2] = {0, 0};
    if (!readComponents(v, path, "xy", c)) return false;
    out = {c[0], c[1]};
    return true;
  }

  bool readVec3(element v, const Path& path, engine::Vec3& out) {
    float c[3] = {0, 0, 0};
    if (!readComponents(v, path, "xyz", c)) return false;
    out = {c[0], c[1], c[2]};
    return true;
  }

  // A stored rotation starts from all zeros, so a missing "w" leaves no rotation at all.
  bool readQuat(element v, const Path& path, engine::Quat& out) {
    float c[4] = {0, 0, 0, 0};
    if (!readComponents(v, path, "xyzw", c)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }

  bool readPortal(element v, const Path& path, PortalData& out) {
    object o;
    if (v.get_object().get(o) != simdjson::SUCCESS) return fail(path, "is not an object");
    for (auto field : o) {
      Path p{&path, field.key};
      bool ok = true;
      if (field.key == "rotation")
        ok = readQuat(field.value, p, out.rotation);
      else if (field.key == "position")
        ok = readVec2(field.value, p, out.position);
      else if (field.key == "scale")
        ok = readVec3(field.value, p, out.scale);
      if (!ok) return false;
    }
    return true;
  }

  // Fields are written as their keys come, so the last value of a repeated key stays. On failure
  // out is left half filled, and read() drops it with the record.
  bool readClock(element v, const Path& path, ClockData& out) {
    object o;
    if (v.get_object().get(o) != simdjson::SUCCESS) return fail(path, "is not an object");
    for (auto field : o) {
      std::string_view key = field.key;
      element value = field.value;
      Path p{&path, key};
      bool ok = true;
      if (key == "rotation")
        ok = readQuat(value, p, out.rotation);
      else if (key == "isShootingClock")
        ok = readBool(value, p, out.isShootingClock);
      else if (key == "clockType")
        ok = readEnum(value, p, out.clockType);
      else if (key == "arrowRoratingDirection")
        ok = readEnum(value, p, out.arrowRoratingDirection);
      else if (key == "movementVector")
        ok = readVec3(value, p, out.movementVector);
      else if (key == "movementVelocity")
        ok = readFloat(value, p, out.movementVelocity);
      else if (key == "waitTime")
        ok = readFloat(value, p, out.waitTime);
      else if (key == "arrowRotatingSpeed")
        ok = readFloat(value, p, out.arrowRotatingSpeed);
      else if (key == "position")
        ok = readVec2(value, p, out.position);
      else if (key == "scale")
        ok = readVec3(value, p, out.scale);
      else if (key == "portals")
        ok = readPortals(value, p, out.portals);
      if (!ok) return false;
    }
    return true;
  }

  bool readPortals(element v, const Path& path, std::vector<PortalData>& out) {
    array a;
    if (v.get_array().get(a) != simdjson::SUCCESS) return fail(path, "is not a list");
    // A repeated "portals" key replaces the earlier list instead of adding to it.
    out.clear();
    long i = 0;
    for (element e : a) {
      PortalData portal;
      if (!readPortal(e, Path{&path, {}, i++}, portal)) return false;
      out.push_back(portal);
    }
    return true;
  }

 private:
  std::string error_;
};

bool finite(const PortalData& p) {
  return engine::isFinite(p.rotation) && engine::isFinite(p.position) && engine::isFinite(p.scale);
}

// A NaN compares false and so counts as outside the limit.
bool withinAbs(engine::Vec3 v, float limit) {
  return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

// Normalises a rotation; false when it has no direction at all.
bool normalise(engine::Quat& q) {
  float len = q.length();
  // Written as a negated test so that a NaN length is refused too.
  if (!(len > 1e-6f)) return false;
  // For example, (0, 0, 0, 2) becomes (0, 0, 0, 1); a length of exactly 1 is left untouched.
  if (len != 1.0f) q = {q.x / len, q.y / len, q.z / len, q.w / len};
  return true;
}

// Checks what an object and a portal have in common, and changes the rotation only once the other
// tests have passed. The limit applies to the size of a scale, so -1 on x is allowed, and z may be
// 0.
std::optional<std::string> placementFault(engine::Quat& rotation, engine::Vec2 position, engine::Vec3 scale) {
  if (!withinAbs(engine::Vec3(position), lim::kMaxPosition))
    return "position (" + num(position.x) + ", " + num(position.y) + ") is out of range";
  if (!withinAbs(scale, lim::kMaxScale)) return "scale is above " + num(lim::kMaxScale);
  if (scale.x == 0) return std::string("scale is 0 on x");
  if (scale.y == 0) return std::string("scale is 0 on y");
  if (!normalise(rotation)) return std::string("rotation has length 0");
  return std::nullopt;
}

// Why an object cannot be created safely, or none; normalises its rotations.
std::optional<std::string> objectFault(ClockData& c) {
  // Finiteness comes first: an infinite value is then reported as such, not as out of range, and
  // the duration test below, which a NaN would slip through, can rely on it.
  bool finiteAll = engine::isFinite(c.rotation) && engine::isFinite(c.movementVector) && engine::isFinite(c.position) &&
                   engine::isFinite(c.scale) && std::isfinite(c.movementVelocity) && std::isfinite(c.waitTime) &&
                   std::isfinite(c.arrowRotatingSpeed);
  for (const PortalData& p : c.portals) finiteAll = finiteAll && finite(p);
  if (!finiteAll) return std::string("a number is not finite");
  if (!withinAbs(c.movementVector, lim::kMaxMovement)) return std::string("movementVector is out of range");
  const std::pair<const char*, float> durations[] = {
      {"movementVelocity", c.movementVelocity}, {"waitTime", c.waitTime}, {"arrowRotatingSpeed", c.arrowRotatingSpeed}};
  for (auto [name, value] : durations)
    if (value < 0 || value > lim::kMaxDuration) return std::string(name) + " " + num(value) + " is out of range";
  if (auto why = placementFault(c.rotation, c.position, c.scale)) return why;
  for (std::size_t i = 0; i < c.portals.size(); ++i) {
    PortalData& p = c.portals[i];
    if (auto why = placementFault(p.rotation, p.position, p.scale))
      return "portals[" + std::to_string(i) + "]: " + *why;
  }
  return std::nullopt;
}

}  // namespace

struct LevelRecordReader::Impl {
  // The parser may grow its buffers up to the same size that read() accepts for a piece.
  simdjson::dom::parser parser{lim::kMaxRecordBytes};
};

LevelRecordReader::LevelRecordReader() : impl_(std::make_unique<Impl>()) {
  // Sets the nesting limit; the capacity grows with the largest piece read.
  if (auto err = impl_->parser.allocate(size_t{64} * 1024, lim::kMaxNesting))
    engine::logError(std::string("level reader: ") + simdjson::error_message(err));
}

LevelRecordReader::~LevelRecordReader() = default;

RecordRead LevelRecordReader::read(std::string_view piece) {
  RecordRead out;
  if (piece.size() > lim::kMaxRecordBytes) {
    out.fault = "the record is larger than " + std::to_string(lim::kMaxRecordBytes >> 20) + " MiB";
    return out;
  }
  element doc;
  // The false tells the parser not to copy the piece into a padded buffer of its own, which is why
  // readable bytes must follow the piece. An empty piece fails here as well.
  if (auto err = impl_->parser.parse(piece.data(), piece.size(), false).get(doc)) {
    out.fault = std::string("not valid JSON (") + simdjson::error_message(err) + ")";
    return out;
  }
  object root;
  if (doc.get_object().get(root) != simdjson::SUCCESS) {
    out.fault = "not a JSON object";
    return out;
  }

  LevelData level;
  Mapper m;
  // A nameless root, so that paths start at the key with no dot in front.
  const Path top;
  for (auto field : root) {
    std::string_view key = field.key;
    Path p{&top, key};
    bool ok = true;
    if (key == "levelNumber") {
      ok = m.readInt(field.value, p, level.levelNumber);
      // Copied out at once so that a fault in a later key still names the level; a fault in an
      // earlier key ends the loop before the number is known.
      if (ok) out.levelNumber = level.levelNumber;
    } else if (key == "getStarTime") {
      ok = m.readFloat(field.value, p, level.getStarTime);
    } else if (key == "bulletTimeShoots") {
      ok = m.readInt(field.value, p, level.bulletTimeShoots);
    } else if (key == "listClockData") {
      array list;
      if (field.value.get_array().get(list) != simdjson::SUCCESS) {
        ok = m.fail(p, "is not a list");
      } else {
        level.listClockData.clear();
        long index = 0;
        for (element e : list) {
          // The index counts entries read, skipped ones included. With 1003 entries, 0 to 999 are
          // read and the last three are not even checked for type.
          if (static_cast<std::size_t>(index) == lim::kMaxObjects) {
            out.warnings.push_back("only the first " + std::to_string(lim::kMaxObjects) + " of " +
                                   std::to_string(list.size()) + " objects are kept");
            break;
          }
          ClockData clock;
          // A wrong type, such as "waitTime": "2", breaks off and fails the record below, while
          // "waitTime": -2 only skips the object.
          if (!(ok = m.readClock(e, Path{&p, {}, index}, clock))) break;
          if (auto why = objectFault(clock))
            out.warnings.push_back("listClockData[" + std::to_string(index) + "]: " + *why + "; skipped");
          else
            level.listClockData.push_back(std::move(clock));
          ++index;
        }
      }
    }
    if (!ok) {
      out.fault = m.error();
      return out;
    }
  }
  if (!std::isfinite(level.getStarTime) || level.getStarTime < 0 || level.getStarTime > lim::kMaxDuration) {
    out.warnings.push_back("getStarTime " + num(level.getStarTime) + " is out of range; read as 0");
    level.getStarTime = 0;
  }
  // Set only here, so a return with a fault leaves level empty.
  out.level = std::move(level);
  return out;
}

}  // namespace game
