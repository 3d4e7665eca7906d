// Exercises each library of the web prefix once under node: a library that links but was
// built without the feature the game needs (PNG save, SVG, OGG, sqlite3_deserialize...)
// fails here instead of in the browser.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <gif_lib.h>
#include <libimagequant.h>
#include <simdjson.h>
#include <sodium.h>
#include <sqlite3.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A 2x2 RGBA PNG encoded outside SDL_image: red, green / blue, white.
constexpr std::array<unsigned char, 75> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x18, 0x00, 0x00, 0x49, 0xc8,
    0x09, 0xf7, 0x03, 0xd9, 0x64, 0xf1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A solid blue picture of 20 x 10, which check_image() rasterises at twice its size.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                             R"(<rect width="20" height="10" fill="#0000ff"/></svg>)";

// Packs one pixel as 0xRRGGBBAA. RGBA32 fixes the byte order in memory on any platform, so opaque
// red is 0xff0000ff whatever format the surface had. A failed conversion gives 0, which equals
// none of the expected colours. x and y must lie inside the surface.
Uint32 pixel_rgba(SDL_Surface* surface, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return 0;
  std::array<Uint8, 4> c{};
  std::memcpy(c.data(), static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
  SDL_FreeSurface(rgba);
  return (Uint32{c[0]} << 24) | (Uint32{c[1]} << 16) | (Uint32{c[2]} << 8) | c[3];
}

// Like the other checks, returns an empty string on success and the reason on failure; main()
// relies on that.
std::string check_sqlite() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return "open failed";
  char* error = nullptr;
  const char* sql =
      "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID;"
      "INSERT INTO t VALUES('a', 40), ('b', 2);";
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied first, because sqlite3_free() releases the text.
    std::string message = error;
    sqlite3_free(error);
    return message;
  }
  // The game restores profiles with sqlite3_deserialize.
  sqlite3_int64 size = 0;
  // With flags 0 the image is a separate allocation, so it outlives the connection closed on the
  // next line.
  unsigned char* image = sqlite3_serialize(db, "main", &size, 0);
  sqlite3_close(db);
  if (image == nullptr) return "serialize failed";
  sqlite3* copy = nullptr;
  sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr);
  // FREEONCLOSE hands the image over to SQLite, so it must not be freed here; RESIZEABLE lets the
  // database grow past its first size.
  if (sqlite3_deserialize(copy, "main", image, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
    return "deserialize failed";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(copy, "SELECT sum(v) FROM t", -1, &stmt, nullptr);
  // The two inserted rows give 40 + 2 = 42, so the right sum shows that the data survived the
  // round trip.
  const bool ok = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int64(stmt, 0) == 42;
  sqlite3_finalize(stmt);
  sqlite3_close(copy);
  return ok ? "" : "sum after deserialize is not 42";
}

std::string check_sodium() {
  // A result of 1 means already initialised, so only a negative one is a failure.
  if (sodium_init() < 0) return "sodium_init failed";
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  const std::string abc = "abc";
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(abc.data()), abc.size(), nullptr,
                     0);
  // Two hex digits for each byte and a terminating zero: 32 * 2 + 1 = 65.
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  if (std::string(hex.data()) != "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319")
    return std::string("BLAKE2b(abc) = ") + hex.data();
  std::array<unsigned char, crypto_auth_KEYBYTES> key{};
  randombytes_buf(key.data(), key.size());
  std::array<unsigned char, crypto_auth_BYTES> mac{};
  crypto_auth(mac.data(), hash.data(), hash.size(), key.data());
  if (crypto_auth_verify(mac.data(), hash.data(), hash.size(), key.data()) != 0) return "MAC does not verify";
  // One bit of the message changes while the MAC and key stay the same, so verification must now
  // fail.
  hash[0] ^= 1;
  if (crypto_auth_verify(mac.data(), hash.data(), hash.size(), key.data()) == 0) return "tampered MAC verifies";
  return "";
}

std::string check_simdjson() {
  // simdjson reads in blocks beyond the end of the text, hence the padded string. The on-demand
  // parser walks it as the loop advances, passing over the unread "clocks" array; the ids add up
  // to 1 + 2 = 3.
  simdjson::padded_string json(std::string(R"({"levels":[{"id":1,"clocks":[3,4]},{"id":2}]})"));
  simdjson::ondemand::parser parser;
  auto doc = parser.iterate(json);
  int64_t sum = 0;
  for (auto level : doc["levels"]) {
    int64_t id = 0;
    if (level["id"].get_int64().get(id) != simdjson::SUCCESS) return "no id";
    sum += id;
  }
  // The DOM parser validates the whole document at once, so the cut-off object fails here; the
  // on-demand one reports an error only when it reaches it.
  simdjson::dom::parser dom;
  simdjson::dom::element broken;
  if (dom.parse(simdjson::padded_string(std::string("{\"a\":"))).get(broken) == simdjson::SUCCESS)
    return "truncated JSON parsed";
  const auto parsed = nlohmann::json::parse(R"({"n": 5})");
  if (sum != 3 || parsed["n"] != 5) return "wrong values";
  return "";
}

std::string check_box2d() {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 10.0f);
  b2Body* body = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  body->CreateFixture(&circle, 1.0f);
  // Box2D updates velocity before position, so the body falls slightly more than the ideal 5 m: 10
  // * (1 + ... + 60) / 3600 = 5.08, which leaves it at about y = 4.92, inside the limits below.
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
  const float y = body->GetPosition().y;
  // Free fall for one second: about 5 m.
  return y < 5.5f && y > 4.5f ? "" : "body at y=" + std::to_string(y);
}

std::string check_sdl() {
  // Must come before SDL_Init(), which picks the video driver; the dummy one needs no display.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return SDL_GetError();
  SDL_version v;
  SDL_GetVersion(&v);
  return v.major == 2 ? "" : "not SDL 2";
}

std::string check_image() {
  // IMG_Init() returns a mask of the formats that are ready, so the PNG bit itself is tested.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return IMG_GetError();
  // The last argument, 1, makes the loader close the stream.
  SDL_Surface* png = IMG_Load_RW(SDL_RWFromConstMem(kPng.data(), kPng.size()), 1);
  if (png == nullptr) return std::string("PNG: ") + IMG_GetError();
  if (png->w != 2 || png->h != 2 || pixel_rgba(png, 0, 0) != 0xff0000ffu || pixel_rgba(png, 0, 1) != 0x0000ffffu)
    return "PNG pixels are wrong";
  // Save and load again: the game writes screenshots with IMG_SavePNG.
  std::vector<unsigned char> saved(4096);
  SDL_RWops* out = SDL_RWFromMem(saved.data(), static_cast<int>(saved.size()));
  // The 0 keeps the stream open, so that its position can still be read as the length of the PNG;
  // the rest of the 4096 bytes is not part of the file.
  if (IMG_SavePNG_RW(png, out, 0) != 0) return std::string("PNG save: ") + IMG_GetError();
  const auto length = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(png);
  SDL_Surface* again = IMG_Load_RW(SDL_RWFromConstMem(saved.data(), static_cast<int>(length)), 1);
  if (again == nullptr || pixel_rgba(again, 1, 0) != 0x00ff00ffu) return "saved PNG reads back wrong";
  SDL_FreeSurface(again);

  SDL_RWops* svg_rw = SDL_RWFromConstMem(kSvg, static_cast<int>(std::strlen(kSvg)));
  // The test puts the stream back where it was, so the same stream can be loaded next.
  if (!IMG_isSVG(svg_rw)) return "not recognised as SVG";
  SDL_Surface* svg = IMG_LoadSizedSVG_RW(svg_rw, 40, 20);
  SDL_RWclose(svg_rw);
  if (svg == nullptr) return std::string("SVG: ") + IMG_GetError();
  // At 40 x 20, the point (20, 10) is in the middle of the scaled rectangle and must be opaque
  // blue.
  const bool ok = svg->w == 40 && svg->h == 20 && pixel_rgba(svg, 20, 10) == 0x0000ffffu;
  SDL_FreeSurface(svg);
  return ok ? "" : "SVG pixels or size are wrong";
}

std::string check_ttf() {
  if (TTF_Init() != 0) return TTF_GetError();
  TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
  if (font == nullptr) return TTF_GetError();
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Vantorix ✓", SDL_Color{255, 255, 255, 255});
  // The limits are loose, since exact glyph sizes depend on the font; they only rule out empty or
  // collapsed text.
  const bool ok = text != nullptr && text->w > 60 && text->h >= 20;
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  TTF_Quit();
  return ok ? "" : "text did not render";
}

std::string check_mixer() {
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) return Mix_GetError();
  // The device must be open before any chunk is loaded, because Mix_LoadWAV() converts samples to
  // its format.
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) return Mix_GetError();
  Mix_Chunk* wav = Mix_LoadWAV("/button.wav");
  if (wav == nullptr || wav->alen == 0) return std::string("WAV: ") + Mix_GetError();
  Mix_FreeChunk(wav);
  // Decoding the whole OGG proves stb_vorbis is in, not only that the type is known.
  Mix_Chunk* ogg = Mix_LoadWAV("/music.ogg");
  // alen counts decoded bytes. Stereo float at 44100 Hz takes 352800 bytes a second, so 100000 is
  // about 0.28 s of sound.
  if (ogg == nullptr || ogg->alen < 100000) return std::string("OGG: ") + Mix_GetError();
  Mix_FreeChunk(ogg);
  // Music is streamed through a different path from chunks, so the same file is opened this way
  // too.
  Mix_Music* music = Mix_LoadMUS("/music.ogg");
  if (music == nullptr || Mix_GetMusicType(music) != MUS_OGG) return "music is not OGG";
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  return "";
}

// Output callback of giflib: appends to the vector in UserData and returns the full length, as a
// smaller count would mean a failed write.
int write_to_vector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<GifByteType>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// A read position over bytes it does not own; the vector must outlive it. at never exceeds the
// size, so the subtraction in read_from_vector() cannot wrap.
struct Reader {
  const std::vector<GifByteType>* bytes;
  size_t at = 0;
};

// Input callback of giflib. Near the end it hands over only what is left, then 0, which giflib
// takes as a failed read.
int read_from_vector(GifFileType* gif, GifByteType* into, int length) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min<size_t>(length, reader->bytes->size() - reader->at);
  std::memcpy(into, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

std::string check_gif() {
  // Quantise a 4x4 gradient, then write and read it back as a GIF.
  std::array<unsigned char, 4 * 4 * 4> rgba{};
  for (size_t i = 0; i < 16; ++i) {
    // The steps stay within a byte: i = 15 gives red 240 and green 15.
    rgba[i * 4] = static_cast<unsigned char>(i * 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(255 - i * 16);
    rgba[i * 4 + 2] = 128;
    rgba[i * 4 + 3] = 255;
  }
  liq_attr* attr = liq_attr_create();
  // Sixteen different colours go in and at most eight may come out, so the quantiser has to merge
  // some.
  liq_set_max_colors(attr, 8);
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), 4, 4, 0);
  liq_result* result = nullptr;
  if (liq_image_quantize(image, attr, &result) != LIQ_OK) return "quantize failed";
  std::array<unsigned char, 16> indices{};
  liq_write_remapped_image(result, image, indices.data(), indices.size());
  // Read after remapping, which may still refine the colours. The palette belongs to result, so
  // its entries are copied before result is destroyed.
  const liq_palette* palette = liq_get_palette(result);
  if (palette->count == 0 || palette->count > 8) return "palette has " + std::to_string(palette->count);
  // Sized at 8 even for a smaller palette, since a GIF colour map needs a power of two; unused
  // entries stay black.
  std::array<GifColorType, 8> colors{};
  for (unsigned i = 0; i < palette->count; ++i)
    colors[i] = GifColorType{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
  liq_result_destroy(result);
  liq_image_destroy(image);
  liq_attr_destroy(attr);

  std::vector<GifByteType> bytes;
  int error = 0;
  GifFileType* out = EGifOpen(&bytes, write_to_vector, &error);
  ColorMapObject* map = GifMakeMapObject(8, colors.data());
  if (out == nullptr || map == nullptr) return "EGifOpen failed";
  EGifPutScreenDesc(out, 4, 4, 8, 0, map);
  // A null map makes the image use the global one given with the screen.
  EGifPutImageDesc(out, 0, 0, 4, 4, false, nullptr);
  for (int y = 0; y < 4; ++y) EGifPutLine(out, indices.data() + y * 4, 4);
  // The encoder keeps its own copy of the map, so this one can go before the file is closed.
  GifFreeMapObject(map);
  if (EGifCloseFile(out, &error) != GIF_OK) return GifErrorString(error);

  // Reading starts only after EGifCloseFile(), which writes the trailer that ends the file.
  Reader reader{&bytes};
  GifFileType* in = DGifOpen(&reader, read_from_vector, &error);
  if (in == nullptr || DGifSlurp(in) != GIF_OK) return "GIF does not read back";
  // Palette indices are compared, not colours; GIF compression is lossless, so all 16 must match.
  const bool ok =
      in->SWidth == 4 && in->ImageCount == 1 && std::memcmp(in->SavedImages[0].RasterBits, indices.data(), 16) == 0;
  DGifCloseFile(in, &error);
  return ok ? "" : "GIF pixels differ";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"web prefix check"};
  // Returns from main() at once for --help or an unknown argument, before any check runs.
  CLI11_PARSE(app, argc, argv);
  // The order counts: sdl2 leaves SDL initialised with the dummy driver for the entries after it,
  // and SDL_Quit() follows the loop.
  const std::vector<std::pair<const char*, std::function<std::string()>>> checks = {
      {"sqlite", check_sqlite}, {"sodium", check_sodium},    {"simdjson", check_simdjson},
      {"box2d", check_box2d},   {"sdl2", check_sdl},         {"sdl2_image", check_image},
      {"sdl2_ttf", check_ttf},  {"sdl2_mixer", check_mixer}, {"giflib+imagequant", check_gif},
  };
  int failed = 0;
  for (const auto& [name, run] : checks) {
    // A failure does not stop the loop, so one run reports on every library.
    const std::string error = run();
    std::printf("%-18s %s%s\n", name, error.empty() ? "ok" : "FAILED: ", error.c_str());
    failed += error.empty() ? 0 : 1;
  }
  SDL_Quit();
  std::printf("%d passed, %d failed\n", static_cast<int>(checks.size()) - failed, failed);
  // A non-zero exit code lets a calling script notice the failure.
  return failed == 0 ? 0 : 1;
}
