/*
 * Collects one work time and one interval per frame and turns them into a JSON report. add() keeps
 * the raw samples and running counts; json() sorts copies of the samples for the percentiles, so
 * the recording stays in frame order.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace app {

namespace {

constexpr std::size_t kCapacity = std::size_t{3600} * 240;

nlohmann::ordered_json summary(std::vector<double> v) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (v.empty()) return j;
  std::sort(v.begin(), v.end());
  // The nearest-rank percentile: the smallest value with at least q of them at or below.
  auto pick = [&](double q) {
    // With 4 samples p50 has rank 2, index 1, and p90 has ceil(3.6) = 4, index 3. The clamp keeps
    // the index inside v.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    return std::round(v[std::clamp<std::size_t>(rank, 1, v.size()) - 1] * 1000) / 1000;
  };
  j["p50"] = pick(0.5);
  j["p90"] = pick(0.9);
  j["p99"] = pick(0.99);
  j["max"] = std::round(v.back() * 1000) / 1000;
  return j;
}

}  // namespace

FrameStats::FrameStats() {
  work_.reserve(kCapacity);
  interval_.reserve(kCapacity);
}

void FrameStats::add(double at, double workMs, double intervalMs) {
  // Once full, the frame is dropped entirely, so the counts, the histogram and the seconds still
  // agree with the samples.
  if (work_.size() >= kCapacity) return;
  work_.push_back(workMs);
  interval_.push_back(intervalMs);
  // 49.9 falls in bucket 49; 50 and 120 both fall in bucket 50.
  histogram_[std::clamp(static_cast<int>(workMs), 0, kBuckets - 1)]++;
  if (at > kStartUpSeconds && workMs > kLongFrameMs) ++longAfterStart_;
  seconds_ = at;
}

std::string FrameStats::json() const {
  nlohmann::ordered_json j;
  j["frames"] = work_.size();
  j["seconds"] = std::round(seconds_ * 1000) / 1000;
  j["workMs"] = summary(work_);
  j["intervalMs"] = summary(interval_);
  j["workOver50MsAfterStartUp"] = longAfterStart_;
  j["workHistogramMs"] = histogram_;
  return j.dump();
}

bool FrameStats::write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json() << '\n';
  out.flush();
  // After the flush, this one test catches a failed open as well as a failed write.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
