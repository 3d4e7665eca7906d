// The one symbol the program looks up in the module: its entries by name.

#include <cstring>

#include "engine/sdl/SdlEntries.h"

namespace {

// Checked against the type each layer declares, so the two cannot drift apart.
template <typename Entry>
void* entry(Entry f) {
  return reinterpret_cast<void*>(f);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* vx_sdl_entry(const char* name) {
  using namespace engine;
  struct Named {
    const char* name;
    void* address;
  };
  static const Named table[] = {
      {kCreateRendererEntry, entry<CreateRendererEntry>(&sdl::createRenderer)},
      {kReadPngEntry, entry<ReadPngEntry>(&sdl::readPng)},
      {kWritePngEntry, entry<WritePngEntry>(&sdl::writePng)},
      {kOpenAudioEntry, entry<OpenAudioEntry>(&sdl::openAudio)},
      {kRumbleEntry, entry<RumbleEntry>(&sdl::rumble)},
      {kCloseControllerEntry, entry<CloseControllerEntry>(&sdl::closeController)},
  };
  for (const Named& n : table)
    if (std::strcmp(n.name, name) == 0) return n.address;
  return nullptr;
}
