#include "engine/gif/GifFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/gif/LzwEncoder.h"

namespace engine::gif {

namespace {

void put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

}  // namespace

GifFileWriter::~GifFileWriter() {
  if (file_) std::fclose(file_);
}

bool GifFileWriter::write(const std::vector<std::uint8_t>& bytes) {
  if (!file_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    if (error_.empty()) error_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool GifFileWriter::open(const std::filesystem::path& path, int width, int height, std::span<const Rgb> palette) {
  if (palette.empty() || palette.size() > 255) {
    error_ = "a palette of 1 to 255 colours is needed";
    return false;
  }
  // "x": never over an existing file, so two encodes cannot share a temporary name.
  file_ = std::fopen(path.c_str(), "wbx");
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  // The palette, then the transparent index, padded to a power of two.
  const std::size_t used = palette.size() + 1;
  int bits = 1;
  while ((std::size_t{1} << bits) < used) ++bits;
  codeSize_ = std::max(bits, 2);  // LZW codes start at two bits at least
  bytes_.assign({'G', 'I', 'F', '8', '9', 'a'});
  put16(bytes_, width);
  put16(bytes_, height);
  bytes_.push_back(static_cast<std::uint8_t>(0xf0 | (bits - 1)));  // global table, 8 bits a channel
  bytes_.push_back(0);                                             // background index
  bytes_.push_back(0);                                             // square pixels
  // The transparent entry and the padding repeat the last colour: the table then holds
  // no colour that the frames do not use.
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const Rgb c = palette[std::min(i, palette.size() - 1)];
    bytes_.insert(bytes_.end(), {c.r, c.g, c.b});
  }
  return write(bytes_);
}

bool GifFileWriter::loop(int count) {
  bytes_.assign({0x21, 0xff, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
  put16(bytes_, count);
  bytes_.push_back(0);
  return write(bytes_);
}

bool GifFileWriter::frame(const Rect& rect, const std::uint8_t* indexes, const std::uint8_t* alternates, int stride,
                          int delay, int transparentIndex) {
  // Graphic control: left in place (disposal 1), the delay, the transparent index if any.
  bytes_.assign({0x21, 0xf9, 4, static_cast<std::uint8_t>(transparentIndex >= 0 ? 0x05 : 0x04)});
  put16(bytes_, delay);
  bytes_.push_back(static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
  bytes_.push_back(0);
  bytes_.push_back(0x2c);
  put16(bytes_, rect.left);
  put16(bytes_, rect.top);
  put16(bytes_, rect.width);
  put16(bytes_, rect.height);
  bytes_.push_back(0);  // no local table, not interlaced
  bytes_.push_back(static_cast<std::uint8_t>(codeSize_));

  codes_.clear();
  {
    LzwEncoder lzw(codeSize_, codes_);
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(rect.top) * stride + rect.left;
    for (int y = 0; y < rect.height; ++y) {
      const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(y) * stride;
      lzw.add(indexes + at, alternates ? alternates + at : nullptr, rect.width);
    }
    lzw.finish();
  }
  // Sub-blocks of at most 255 bytes, then an empty one.
  for (std::size_t at = 0; at < codes_.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, codes_.size() - at);
    bytes_.push_back(static_cast<std::uint8_t>(n));
    bytes_.insert(bytes_.end(), codes_.begin() + static_cast<std::ptrdiff_t>(at),
                  codes_.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  bytes_.push_back(0);
  return write(bytes_);
}

bool GifFileWriter::close() {
  if (!file_) return false;
  bool written = write({0x3b}) && std::fflush(file_) == 0 && !std::ferror(file_);
  if (!written && error_.empty()) error_ = std::strerror(errno);
  if (std::fclose(file_) != 0 && written) {
    written = false;
    error_ = std::strerror(errno);
  }
  file_ = nullptr;
  return written && error_.empty();
}

}  // namespace engine::gif
