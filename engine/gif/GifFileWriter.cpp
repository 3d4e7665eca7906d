#include "engine/gif/GifFileWriter.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstring>

namespace engine::gif {

int writeOut(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* self = static_cast<GifFileWriter*>(gif->UserData);
  const std::size_t n = std::fwrite(bytes, 1, static_cast<std::size_t>(length), self->file_);
  if (n != static_cast<std::size_t>(length) && !self->writeFailed_) {
    self->writeFailed_ = true;
    self->writeErrno_ = errno;
  }
  return static_cast<int>(n);
}

GifFileWriter::~GifFileWriter() {
  if (gif_) EGifCloseFile(gif_, nullptr);
  if (file_) std::fclose(file_);
}

bool GifFileWriter::fail(const std::string& what, int gifError) {
  if (error_.empty()) {
    if (writeFailed_)
      error_ = std::strerror(writeErrno_);
    else
      error_ = what + (gifError ? std::string(" (") + GifErrorString(gifError) + ")" : std::string());
  }
  return false;
}

bool GifFileWriter::open(const std::filesystem::path& path, int width, int height, std::span<const Rgb> palette) {
  // "x": never over an existing file, so two encodes cannot share a temporary name.
  file_ = std::fopen(path.c_str(), "wbx");
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  int err = 0;
  gif_ = EGifOpen(this, writeOut, &err);
  if (!gif_) return fail("cannot start the GIF", err);
  EGifSetGifVersion(gif_, true);

  // The palette, then the transparent index, padded to a power of two.
  const int used = static_cast<int>(palette.size()) + 1;
  int bits = 1;
  while ((1 << bits) < used) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) return fail("out of memory", 0);
  for (std::size_t i = 0; i < palette.size(); ++i)
    map->Colors[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
  const int ok = EGifPutScreenDesc(gif_, width, height, bits, 0, map);
  GifFreeMapObject(map);
  if (ok != GIF_OK) return fail("cannot write the screen", gif_->Error);
  return true;
}

bool GifFileWriter::loop(int count) {
  static constexpr char kApp[] = "NETSCAPE2.0";
  const GifByteType block[3] = {1, static_cast<GifByteType>(count & 0xff),
                                static_cast<GifByteType>((count >> 8) & 0xff)};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, 11, kApp) != GIF_OK || EGifPutExtensionBlock(gif_, 3, block) != GIF_OK ||
      EGifPutExtensionTrailer(gif_) != GIF_OK)
    return fail("cannot write the loop extension", gif_->Error);
  return true;
}

bool GifFileWriter::frame(const Rect& rect, const std::uint8_t* indexes, int stride, int delay, int transparentIndex) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = transparentIndex;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK)
    return fail("cannot write a frame", gif_->Error);
  if (EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, nullptr) != GIF_OK)
    return fail("cannot write a frame", gif_->Error);
  const std::uint8_t* row = indexes + static_cast<std::ptrdiff_t>(rect.top) * stride + rect.left;
  for (int y = 0; y < rect.height; ++y, row += stride) {
    // giflib does not write through this pointer; its signature predates const.
    if (EGifPutLine(gif_, const_cast<GifPixelType*>(row), rect.width) != GIF_OK)
      return fail("cannot write a frame", gif_->Error);
  }
  if (writeFailed_) return fail("", 0);  // a short write that giflib did not notice
  return true;
}

bool GifFileWriter::close() {
  int err = 0;
  const int closed = EGifCloseFile(gif_, &err);
  gif_ = nullptr;
  if (closed != GIF_OK) fail("cannot finish the GIF", err);
  bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  int writeErrno = errno;
  if (std::fclose(file_) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  file_ = nullptr;
  if (!written && error_.empty()) error_ = std::strerror(writeErrno);
  return error_.empty();
}

}  // namespace engine::gif
