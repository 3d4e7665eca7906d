#include "engine/gif/ClipPalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>

#ifdef VX_GIF_OPENMP
#include <omp.h>
#endif

namespace engine::gif {

namespace {

struct AttrFree {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct HistogramFree {
  void operator()(liq_histogram* h) const { liq_histogram_destroy(h); }
};
struct ImageFree {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultFree {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

struct RowSource {
  const std::uint8_t* rgba;
  int width;
};

// Rows handed to libimagequant with alpha forced opaque, so a stray alpha byte in a
// screen capture cannot buy translucent palette entries that the GIF cannot show.
void opaqueRow(liq_color rowOut[], int row, int width, void* user) {
  const auto* source = static_cast<const RowSource*>(user);
  const std::uint8_t* p = source->rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(source->width) * 4;
  for (int x = 0; x < width; ++x, p += 4) rowOut[x] = liq_color{p[0], p[1], p[2], 255};
}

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

}  // namespace

ClipPaletteResult makeClipPalette(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                                  int quality, int maxColours, int samples) {
  ClipPaletteResult out;
  const OneThread oneThread;
  std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  if (!attr) return {{}, "cannot start the palette search"};
  liq_set_max_colors(attr.get(), maxColours);
  // No minimum: a clip that cannot reach the quality still gets its best palette.
  liq_set_quality(attr.get(), 0, quality);
  std::unique_ptr<liq_histogram, HistogramFree> histogram(liq_histogram_create(attr.get()));
  if (!histogram) return {{}, "cannot start the palette search"};

  const std::size_t count = frames.size();
  const std::size_t wanted = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(samples, 1)));
  std::size_t last = count;  // no frame taken twice when the spread rounds onto one
  for (std::size_t k = 0; k < wanted; ++k) {
    std::size_t i = wanted == 1 ? 0 : k * (count - 1) / (wanted - 1);
    if (i == last) continue;
    last = i;
    RowSource source{frames[i].data(), width};
    std::unique_ptr<liq_image, ImageFree> image(
        liq_image_create_custom(attr.get(), opaqueRow, &source, width, height, 0));
    if (!image || liq_histogram_add_image(histogram.get(), attr.get(), image.get()) != LIQ_OK)
      return {{}, "cannot read frame " + std::to_string(i) + " for the palette"};
  }

  liq_result* raw = nullptr;
  if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw)
    return {{}, "cannot choose a palette"};
  std::unique_ptr<liq_result, ResultFree> result(raw);
  const liq_palette* palette = liq_get_palette(result.get());
  out.colours.reserve(palette->count);
  for (unsigned i = 0; i < palette->count; ++i)
    out.colours.push_back(Rgb{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
  if (out.colours.empty()) return {{}, "cannot choose a palette"};
  return out;
}

}  // namespace engine::gif
