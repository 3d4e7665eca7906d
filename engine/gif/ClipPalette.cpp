#include "engine/gif/ClipPalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>

#include "engine/gif/ColourMap.h"

#ifdef VX_GIF_OPENMP
#include <omp.h>
#endif

namespace engine::gif {

namespace {

// libimagequant's input gamma and speed (1..10), as measured on captures of play (see
// bench/gif/RESULTS.md): gamma 0.25 gave the best PSNR for the bytes of the ones tried,
// and speed 3 palettes as good as speed 1's.
constexpr double kInputGamma = 0.25;
constexpr int kSpeed = 3;
// Lloyd steps in RGB after libimagequant; the error stops falling after about ten.
constexpr int kRefineSteps = 10;

struct AttrFree {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct HistogramFree {
  void operator()(liq_histogram* h) const { liq_histogram_destroy(h); }
};
struct ResultFree {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// libimagequant runs its loops over a clip's histogram on an OpenMP team, whose threads
// spin while they wait: four times the CPU of the work itself for a few milliseconds of
// wall time, taken from the game that renders beside the export. One thread instead, for
// this thread's own parallel regions only, put back afterwards.
class OneThread {
 public:
#ifdef VX_GIF_OPENMP
  OneThread() : before_(omp_get_max_threads()) { omp_set_num_threads(1); }
  ~OneThread() { omp_set_num_threads(before_); }

 private:
  int before_;
#endif
};

struct Weighted {
  std::uint32_t rgb;  // 0xRRGGBB
  std::int64_t weight;
};

std::uint32_t packed(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]; }

// Pixel counts of 24-bit colours, open addressing, doubled before it is half full. A count
// goes down as well as up while frames replace colours, so it is signed.
class ColourCounts {
 public:
  ColourCounts() : keys_(std::size_t{1} << bits_, kEmpty), counts_(keys_.size(), 0) {}

  void add(std::uint32_t rgb, std::int64_t count) {
    if ((used_ + 1) * 2 > keys_.size()) grow();
    const std::size_t slot = find(rgb);
    if (keys_[slot] == kEmpty) {
      keys_[slot] = rgb;
      ++used_;
    }
    counts_[slot] += count;
  }

  std::vector<Weighted> seen() const {
    std::vector<Weighted> out;
    out.reserve(used_);
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] != kEmpty && counts_[i] > 0) out.push_back({keys_[i], counts_[i]});
    return out;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;  // no colour has the top byte set

  std::size_t find(std::uint32_t rgb) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = (rgb * 2654435761u) >> (32 - bits_);
    while (keys_[slot] != rgb && keys_[slot] != kEmpty) slot = (slot + 1) & mask;
    return slot;
  }

  void grow() {
    const std::vector<std::uint32_t> keys = std::move(keys_);
    const std::vector<std::int64_t> counts = std::move(counts_);
    ++bits_;
    keys_.assign(std::size_t{1} << bits_, kEmpty);
    counts_.assign(keys_.size(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      const std::size_t slot = find(keys[i]);
      keys_[slot] = keys[i];
      counts_[slot] = counts[i];
    }
  }

  int bits_ = 16;  // before keys_, which is sized from it
  std::vector<std::uint32_t> keys_;
  std::vector<std::int64_t> counts_;
  std::size_t used_ = 0;
};

// Frame 0's pixels count once for every frame; after that a pixel that changes moves the
// remaining frames' count from its old colour to its new one. Costs a comparison a pixel
// and a table update only where the picture moves.
std::vector<Weighted> clipHistogram(std::span<const std::span<const std::uint8_t>> frames, std::size_t pixels) {
  ColourCounts counts;
  const auto total = static_cast<std::int64_t>(frames.size());
  const std::uint8_t* first = frames[0].data();
  for (std::size_t i = 0; i < pixels; ++i) counts.add(packed(first + i * 4), total);
  for (std::size_t f = 1; f < frames.size(); ++f) {
    const std::int64_t remaining = total - static_cast<std::int64_t>(f);
    const std::uint8_t* p = frames[f].data();
    const std::uint8_t* q = frames[f - 1].data();
    for (std::size_t i = 0; i < pixels; ++i, p += 4, q += 4) {
      if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
      counts.add(packed(p), remaining);
      counts.add(packed(q), -remaining);
    }
  }
  return counts.seen();
}

// Lloyd steps: each colour to its nearest entry, each entry to the weighted mean of its
// colours (rounded). An entry nearest to none stays where it is.
void refine(std::vector<Rgb>& palette, const std::vector<Weighted>& colours) {
  std::vector<std::int64_t> sums(palette.size() * 4);
  for (int step = 0; step < kRefineSteps; ++step) {
    std::fill(sums.begin(), sums.end(), 0);
    ColourMap map(palette);
    for (const Weighted& c : colours) {
      const auto r = static_cast<std::uint8_t>(c.rgb >> 16), g = static_cast<std::uint8_t>(c.rgb >> 8),
                 b = static_cast<std::uint8_t>(c.rgb);
      std::int64_t* sum = sums.data() + std::size_t{map.indexOf(r, g, b)} * 4;
      sum[0] += c.weight * r;
      sum[1] += c.weight * g;
      sum[2] += c.weight * b;
      sum[3] += c.weight;
    }
    bool moved = false;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const std::int64_t* sum = sums.data() + i * 4;
      if (sum[3] == 0) continue;
      auto mean = [&](int channel) { return static_cast<std::uint8_t>((sum[channel] + sum[3] / 2) / sum[3]); };
      const Rgb next{mean(0), mean(1), mean(2)};
      moved = moved || next.r != palette[i].r || next.g != palette[i].g || next.b != palette[i].b;
      palette[i] = next;
    }
    if (!moved) break;
  }
}

}  // namespace

ClipPaletteResult makeClipPalette(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                                  int maxColours) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::vector<Weighted> colours = clipHistogram(frames, pixels);

  [[maybe_unused]] const OneThread oneThread;  // empty without OpenMP
  std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  if (!attr) return {{}, "cannot start the palette search"};
  liq_set_max_colors(attr.get(), maxColours);
  liq_set_speed(attr.get(), kSpeed);
  // Best effort: the colour budget, not a quality target, bounds the palette.
  liq_set_quality(attr.get(), 0, 100);
  std::unique_ptr<liq_histogram, HistogramFree> histogram(liq_histogram_create(attr.get()));
  if (!histogram) return {{}, "cannot start the palette search"};
  std::vector<liq_histogram_entry> entries;
  entries.reserve(colours.size());
  for (const Weighted& c : colours) {
    const liq_color colour{static_cast<unsigned char>(c.rgb >> 16), static_cast<unsigned char>(c.rgb >> 8),
                           static_cast<unsigned char>(c.rgb), 255};
    // A count is at most frames x pixels; libimagequant's are unsigned ints.
    entries.push_back({colour, static_cast<unsigned>(std::min<std::int64_t>(c.weight, 1 << 30))});
  }
  if (liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(), static_cast<int>(entries.size()),
                               kInputGamma) != LIQ_OK)
    return {{}, "cannot read the frames for the palette"};

  liq_result* raw = nullptr;
  if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw)
    return {{}, "cannot choose a palette"};
  std::unique_ptr<liq_result, ResultFree> result(raw);
  const liq_palette* palette = liq_get_palette(result.get());
  ClipPaletteResult out;
  out.colours.reserve(palette->count);
  for (unsigned i = 0; i < palette->count; ++i)
    out.colours.push_back(Rgb{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
  if (out.colours.empty()) return {{}, "cannot choose a palette"};
  refine(out.colours, colours);
  return out;
}

}  // namespace engine::gif
