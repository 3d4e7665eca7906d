/*
 * Turns each event into one JSON object, emits it to the trace, then adds the time and appends the
 * object to the file as a line. That order keeps the time out of the trace. A failed open or write
 * closes the file, and later events then stop after the trace step.
 */
#include "engine/analytics/Analytics.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

// Names and texts come from game code and level data: invalid UTF-8 becomes U+FFFD here,
// so neither the file nor the trace printer can refuse the event.
std::string validUtf8(std::string_view s) {
  bool ascii = true;
  for (unsigned char c : s) ascii = ascii && c < 0x80;
  if (ascii) return std::string(s);
  // Dumping with the replace handler swaps the bad bytes, and parsing the quoted result gives the
  // plain string back. Pure ASCII skips this round trip.
  std::string quoted = TraceFields(std::string(s)).dump(-1, ' ', false, TraceFields::error_handler_t::replace);
  return TraceFields::parse(quoted).get<std::string>();
}

std::string isoUtc(std::chrono::system_clock::time_point tp) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
  // Rounds down for times before 1970 so that millis stays within 0..999: ms = -1 gives (-1 - 999)
  // / 1000 = -1 s and 999 ms, where plain division would give 0 s and -1 ms.
  std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  int millis = static_cast<int>(ms - static_cast<int64_t>(secs) * 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return buf;
}

}  // namespace

Analytics::Analytics(const std::filesystem::path& dataDir, Trace* trace)
    : trace_(trace), clock_([] { return std::chrono::system_clock::now(); }) {
  if (dataDir.empty()) return;
  path_ = dataDir / kFileName;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  file_.open(path_, std::ios::binary | std::ios::app);
  if (!file_) fileFailed("cannot open");
}

void Analytics::fileFailed(const std::string& what) {
  logError("analytics: " + what + " " + path_.string() + "; events are no longer written to a file");
  // Closing makes is_open() false, which is what stops CustomEvent from trying, and logging,
  // again.
  file_.close();
}

void Analytics::CustomEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  if (name.empty()) {
    logWarn("analytics: an event without a name was dropped");
    return;
  }
  TraceFields fields;
  fields["name"] = validUtf8(name);
  // Made an object up front so that an event without parameters has {} here, not null.
  TraceFields& values = fields["params"] = TraceFields::object();
  for (const AnalyticsParam& p : params) {
    // Names are compared after cleaning, so two that differ only in invalid bytes can share one
    // slot.
    TraceFields& v = values[validUtf8(p.name)];
    if (const auto* i = std::get_if<int64_t>(&p.value)) {
      v = *i;
    } else if (const auto* d = std::get_if<double>(&p.value)) {
      // JSON has no NaN or infinity; a broken measurement reads as null, not a crash.
      v = std::isfinite(*d) ? TraceFields(*d) : TraceFields(nullptr);
    } else {
      v = validUtf8(std::get<std::string>(p.value));
    }
  }
  if (trace_) trace_->emit("analytics", fields);

  if (!file_.is_open()) return;
  fields["time"] = isoUtc(clock_());
  file_ << fields.dump() << '\n';
  file_.flush();
  // Checked after the flush, because a buffered write may fail only when it reaches the file.
  if (!file_) fileFailed("cannot write to");
}

}  // namespace engine
