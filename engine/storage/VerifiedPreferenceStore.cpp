#include "engine/storage/VerifiedPreferenceStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

// Hex of the build setting VX_PREFS_KEY (hex, so that any text survives the compile line).
#ifndef VX_PREFS_KEY_HEX
#define VX_PREFS_KEY_HEX ""
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyFileName = "verify.key";
constexpr const char* kKeyEnvVar = "VANTORIX_PREFS_KEY";

void initSodium() {
  static const bool ready = [] {
    if (sodium_init() >= 0) return true;
    logError("preference store: libsodium could not start; digests may be weak");
    return false;
  }();
  (void)ready;
}

std::vector<unsigned char> hashToKey(std::string_view text) {
  std::vector<unsigned char> key(crypto_auth_KEYBYTES);
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                     0);
  return key;
}

// What the digest covers: the key's name (so a digest cannot be copied to another key), the
// type, and the value, with lengths and byte order fixed so every platform agrees.
std::string message(std::string_view key, const PrefValue& value) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(v >> shift));
  };
  put32(static_cast<uint32_t>(key.size()));
  out.append(key);
  out.push_back(static_cast<char>(value.index()));
  if (auto* i = std::get_if<int>(&value)) {
    put32(static_cast<uint32_t>(*i));
  } else if (auto* f = std::get_if<float>(&value)) {
    uint32_t bits;
    std::memcpy(&bits, f, sizeof bits);
    put32(bits);
  } else {
    out.append(std::get<std::string>(value));
  }
  return out;
}

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// None when there is no file to read; an empty key when the file is not a key.
std::optional<std::vector<unsigned char>> readKeyFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string hex;
  // A key file is 64 hex digits and a newline; anything much longer is not one.
  std::array<char, 256> buffer{};
  in.read(buffer.data(), buffer.size());
  hex.assign(buffer.data(), static_cast<size_t>(in.gcount()));
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
  std::vector<unsigned char> key(crypto_auth_KEYBYTES);
  size_t length = 0;
  const char* end = nullptr;
  const bool ok = sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
                  length == key.size() && end == hex.data() + hex.size();
  sodium_memzero(buffer.data(), buffer.size());
  sodium_memzero(hex.data(), hex.size());
  if (!ok) return std::vector<unsigned char>{};
  return key;
}

// Written to a temporary name and renamed, so a crash never leaves half a key behind.
bool writeKeyFile(const fs::path& file, const std::vector<unsigned char>& key, std::string& error) {
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  hex.back() = '\n';
  const fs::path temp = fs::path(file) += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = ::write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size()) && ::fsync(fd) == 0;
  if (!written) error = std::strerror(errno);
  ::close(fd);
  sodium_memzero(hex.data(), hex.size());
  std::error_code ec;
  if (written) fs::rename(temp, file, ec);
  if (!written || ec) {
    if (ec) error = ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::vector<unsigned char> keyFromFile(const fs::path& dataDir) {
  const fs::path file = dataDir / kKeyFileName;
  std::error_code ec;
  std::optional<std::vector<unsigned char>> stored = readKeyFile(file);
  if (stored && !stored->empty()) {
    // Someone widened the mode: the key is only ours to read.
    const fs::perms open = fs::perms::group_all | fs::perms::others_all;
    if ((fs::status(file, ec).permissions() & open) != fs::perms::none)
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    return *stored;
  }
  std::vector<unsigned char> key(crypto_auth_KEYBYTES);
  randombytes_buf(key.data(), key.size());
  if (stored)
    logWarn("preference store: " + file.string() +
            " is damaged; replacing it with a new key (values written before no longer verify)");
  fs::create_directories(dataDir, ec);
  std::string error;
  if (!writeKeyFile(file, key, error))
    logError("preference store: cannot write " + file.string() + " (" + error +
             "); the digest key lasts for this run only");
  return key;
}

}  // namespace

VerifiedPreferenceStore::VerifiedPreferenceStore(PreferenceStore& store, std::vector<unsigned char> key)
    : store_(store), key_(std::move(key)) {
  initSodium();
  if (key_.size() != crypto_auth_KEYBYTES) {
    logWarn("preference store: digest key of " + std::to_string(key_.size()) + " bytes, expected " +
            std::to_string(crypto_auth_KEYBYTES) + "; using its hash");
    key_ = hashToKey(std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size()));
  }
}

bool VerifiedPreferenceStore::write(std::string_view key, const PrefValue& value) {
  std::array<unsigned char, crypto_auth_BYTES> digest{};
  const std::string bytes = message(key, value);
  crypto_auth(digest.data(), bytesOf(bytes), bytes.size(), key_.data());
  return store_.setWithDigest(key, value, digest);
}

bool VerifiedPreferenceStore::setInt(std::string_view key, int value) { return write(key, value); }
bool VerifiedPreferenceStore::setFloat(std::string_view key, float value) { return write(key, value); }
bool VerifiedPreferenceStore::setString(std::string_view key, std::string_view value) {
  return write(key, std::string(value));
}

bool VerifiedPreferenceStore::hasKey(std::string_view key) const { return store_.hasKey(key); }
int VerifiedPreferenceStore::getInt(std::string_view key, int defaultValue) const {
  return store_.getInt(key, defaultValue);
}
float VerifiedPreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  return store_.getFloat(key, defaultValue);
}
std::string VerifiedPreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  return store_.getString(key, defaultValue);
}

bool VerifiedPreferenceStore::verify(std::string_view key) const {
  std::optional<PrefValue> value = store_.get(key);
  std::optional<std::vector<unsigned char>> digest = store_.digest(key);
  if (!value || !digest || digest->size() != crypto_auth_BYTES) return false;
  const std::string bytes = message(key, *value);
  return crypto_auth_verify(digest->data(), bytesOf(bytes), bytes.size(), key_.data()) == 0;
}

std::vector<unsigned char> VerifiedPreferenceStore::loadKey(const std::filesystem::path& dataDir) {
  initSodium();
  if (const char* text = std::getenv(kKeyEnvVar); text && *text) return hashToKey(text);
  const std::string_view buildHex = VX_PREFS_KEY_HEX;
  if (!buildHex.empty()) {
    std::string text(buildHex.size() / 2, '\0');
    size_t length = 0;
    sodium_hex2bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), buildHex.data(), buildHex.size(),
                   nullptr, &length, nullptr);
    std::vector<unsigned char> key = hashToKey(std::string_view(text.data(), length));
    sodium_memzero(text.data(), text.size());
    return key;
  }
  return keyFromFile(dataDir);
}

}  // namespace engine
