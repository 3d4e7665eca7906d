/*
 * Signs each preference with a keyed digest on its way into a plain store, and later recomputes
 * the digest to tell whether a row still matches. The setters meet in write(), while verify() and
 * audit() meet in matches(). Both sides build their bytes with message(), so stored digests match
 * only while its layout and the key stay the same. The getters pass straight through to the store.
 * The static key lookups need no instance and put a configured key before the key file.
 */
#include "engine/storage/VerifiedPreferenceStore.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/KeyFile.h"

// Hex of the build setting VX_PREFS_KEY (hex, so that any text survives the compile line).
#ifndef VX_PREFS_KEY_HEX
#define VX_PREFS_KEY_HEX ""
#endif

namespace engine {
namespace {

constexpr const char* kKeyFileName = "verify.key";
constexpr const char* kKeyEnvVar = "VANTORIX_PREFS_KEY";

void initSodium() {
  // A function-local static runs its initializer once even when threads race here, so every entry
  // point may call this, and a failure is logged once.
  static const bool ready = [] {
    if (sodium_init() >= 0) return true;
    logError("preference store: libsodium could not start; digests may be weak");
    return false;
  }();
  (void)ready;
}

std::vector<unsigned char> hashToKey(std::string_view text) {
  std::vector<unsigned char> key(crypto_auth_KEYBYTES);
  // The output size is the key size, so text of any length, even empty, gives a full key, and the
  // same text gives the same key.
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                     0);
  return key;
}

// What the digest covers: the key's name (so a digest cannot be copied to another key), the
// type, and the value, with lengths and byte order fixed so every platform agrees.
std::string message(std::string_view key, const PrefValue& value) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    // Lowest byte first: 258 is written as 02 01 00 00 on every platform.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(v >> shift));
  };
  // The length marks where the name ends, so bytes cannot shift between name and value unnoticed:
  // "a" is written as 01 00 00 00 61.
  put32(static_cast<uint32_t>(key.size()));
  out.append(key);
  // This is the position of the type within PrefValue; reordering its alternatives would make
  // digests already stored fail.
  out.push_back(static_cast<char>(value.index()));
  if (auto* i = std::get_if<int>(&value)) {
    put32(static_cast<uint32_t>(*i));
  } else if (auto* f = std::get_if<float>(&value)) {
    uint32_t bits;
    // The float's bits are signed, not its numeric value, so 0.0f and -0.0f get different digests
    // though they compare equal.
    std::memcpy(&bits, f, sizeof bits);
    put32(bits);
  } else {
    // The string comes last, so it needs no length of its own.
    out.append(std::get<std::string>(value));
  }
  return out;
}

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::vector<unsigned char> randomKey() {
  std::vector<unsigned char> key(crypto_auth_KEYBYTES);
  randombytes_buf(key.data(), key.size());
  return key;
}

std::optional<std::vector<unsigned char>> configuredKey() {
  // A variable that is set but empty counts as unset and falls through to the build setting.
  if (const char* text = std::getenv(kKeyEnvVar); text && *text) return hashToKey(text);
  const std::string_view buildHex = VX_PREFS_KEY_HEX;
  if (buildHex.empty()) return std::nullopt;
  std::string text(buildHex.size() / 2, '\0');
  size_t length = 0;
  sodium_hex2bin(reinterpret_cast<unsigned char*>(text.data()), text.size(), buildHex.data(), buildHex.size(), nullptr,
                 &length, nullptr);
  // Only the bytes actually decoded are hashed, so a build setting and an environment variable
  // with the same text give the same key.
  std::vector<unsigned char> key = hashToKey(std::string_view(text.data(), length));
  sodium_memzero(text.data(), text.size());
  return key;
}

}  // namespace

VerifiedPreferenceStore::VerifiedPreferenceStore(PreferenceStore& store, std::vector<unsigned char> key)
    : store_(store), key_(std::move(key)) {
  initSodium();
  // crypto_auth takes no key length and reads exactly this many bytes, so write() and matches()
  // rely on the size being settled here.
  if (key_.size() != crypto_auth_KEYBYTES) {
    logWarn("preference store: digest key of " + std::to_string(key_.size()) + " bytes, expected " +
            std::to_string(crypto_auth_KEYBYTES) + "; using its hash");
    key_ = hashToKey(std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size()));
  }
}

// Digest and value go to the store in a single call, so neither is stored without the other.
bool VerifiedPreferenceStore::write(std::string_view key, const PrefValue& value) {
  std::array<unsigned char, crypto_auth_BYTES> digest{};
  const std::string bytes = message(key, value);
  crypto_auth(digest.data(), bytesOf(bytes), bytes.size(), key_.data());
  return store_.setWithDigest(key, value, digest);
}

// The argument's type picks the PrefValue alternative and with it the type byte: 1 and 1.0f are
// signed differently.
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

bool VerifiedPreferenceStore::matches(std::string_view key, const PrefValue& value,
                                      const std::vector<unsigned char>& digest) const {
  // This must come before the verify call, which reads crypto_auth_BYTES bytes whatever the vector
  // holds.
  if (digest.size() != crypto_auth_BYTES) return false;
  const std::string bytes = message(key, value);
  return crypto_auth_verify(digest.data(), bytesOf(bytes), bytes.size(), key_.data()) == 0;
}

bool VerifiedPreferenceStore::verify(std::string_view key) const {
  std::optional<PrefValue> value = store_.get(key);
  std::optional<std::vector<unsigned char>> digest = store_.digest(key);
  // A missing value or digest gives false as well, so a plainly written key does not verify,
  // whereas audit() lists it apart from the failures.
  return value && digest && matches(key, *value, *digest);
}

DigestAudit VerifiedPreferenceStore::audit() const {
  DigestAudit audit;
  for (const PrefRow& row : store_.rows()) {
    ++audit.rows;
    // The digest is looked at first: a row without one counts as unsigned even if its value cannot
    // be read, while a signed row without a readable value is failing.
    if (!row.digest)
      audit.unsignedKeys.push_back(row.key);
    else if (!row.value || !matches(row.key, *row.value, *row.digest))
      audit.failing.push_back(row.key);
  }
  return audit;
}

std::vector<unsigned char> VerifiedPreferenceStore::loadKey(const std::filesystem::path& dataDir) {
  initSodium();
  if (std::optional<std::vector<unsigned char>> key = configuredKey()) return std::move(*key);
  // randomKey is handed over as a function, so no key is drawn at this point.
  return loadOrCreateKeyFile(dataDir / kKeyFileName, crypto_auth_KEYBYTES, randomKey);
}

std::optional<std::vector<unsigned char>> VerifiedPreferenceStore::findKey(const std::filesystem::path& dataDir) {
  initSodium();
  if (std::optional<std::vector<unsigned char>> key = configuredKey()) return key;
  std::optional<std::vector<unsigned char>> stored = readKeyFile(dataDir / kKeyFileName, crypto_auth_KEYBYTES);
  // An empty key counts as none here; passed on, it would be hashed by the constructor into a
  // full-sized key.
  if (!stored || stored->empty()) return std::nullopt;
  return stored;
}

}  // namespace engine
