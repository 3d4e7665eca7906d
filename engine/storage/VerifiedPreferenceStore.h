#pragma once
// Writes values into a plain PreferenceStore together with a keyed digest of each
// (libsodium crypto_auth over the key name, the type and the value). The game reads the
// values back as plain ones and never checks a digest; verify() is for tools and tests.
//
// The digest lives in the same row as the value (PreferenceStore::setWithDigest), so both
// commit together and plain readers never see it. A plain write clears it. audit() walks
// every row at start-up, for the app's log and `vantorix prefs verify`.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// What audit() found: keys whose stored digest does not match their value (edited behind
// the game's back, or damaged) and, apart, keys stored without a digest (written plainly,
// as the game does for settings and progress lists).
struct DigestAudit {
  std::vector<std::string> failing;
  std::vector<std::string> unsignedKeys;
  size_t rows = 0;  // rows walked
  bool clean() const { return failing.empty(); }
};

class VerifiedPreferenceStore {
 public:
  // `store` is not owned and must outlive this. A key of another size than the digest's
  // key size is hashed to that size (with a log line).
  VerifiedPreferenceStore(PreferenceStore& store, std::vector<unsigned char> key);

  // Same as the plain store's: false (and a log line) when the write was not committed.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  // Plain reads, as the game does them: no digest is checked.
  bool hasKey(std::string_view key) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  // Several writes, with their digests, in one transaction of the plain store: see
  // PreferenceStore::transaction.
  bool transaction(const std::function<bool()>& body) { return store_.transaction(body); }

  // True when the key holds a value whose stored digest matches it.
  bool verify(std::string_view key) const;
  // Every row checked once, in key order.
  DigestAudit audit() const;

  PreferenceStore& plain() { return store_; }

  // The digest key, from the first of: the environment variable VANTORIX_PREFS_KEY (any
  // text, hashed), the build setting VX_PREFS_KEY (hashed), or "<dataDir>/verify.key" (a
  // random key made on first use, mode 0600, created atomically so that racing starts
  // agree; a damaged file is replaced). Never fails: if the file cannot be written the
  // random key lives for this run only.
  static std::vector<unsigned char> loadKey(const std::filesystem::path& dataDir);
  // The same key, but none instead of making one (tools that must change nothing).
  static std::optional<std::vector<unsigned char>> findKey(const std::filesystem::path& dataDir);

 private:
  bool write(std::string_view key, const PrefValue& value);
  bool matches(std::string_view key, const PrefValue& value, const std::vector<unsigned char>& digest) const;

  PreferenceStore& store_;
  std::vector<unsigned char> key_;
};

}  // namespace engine
