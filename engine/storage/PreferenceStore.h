#pragma once
// The per-device store of integers, floats and texts by key, on SQLite. Every write is
// its own committed transaction (WAL, synchronous FULL): once a set call returns, the
// value survives a crash or a power loss. A database that cannot be opened or is corrupt
// is moved aside with one log line and a fresh store is used, so the game always starts.
//
// Reads follow the engine's rules: a key that is absent, or holds another type, reads as
// the given default (a wrong type is logged once per read).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PreferenceStore {
 public:
  // Opens (or creates) the database file. An empty path keeps everything in memory (tests).
  explicit PreferenceStore(const std::filesystem::path& file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool hasKey(std::string_view key) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  std::optional<PrefValue> get(std::string_view key) const;

  // False (and a log line) when the write could not be committed.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool set(std::string_view key, const PrefValue& value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // A digest kept in the same row as the value, for VerifiedPreferenceStore: value and
  // digest commit together, and a plain set clears the digest, so a value written behind
  // the verified store's back never verifies.
  bool setWithDigest(std::string_view key, const PrefValue& value, std::span<const unsigned char> digest);
  std::optional<std::vector<unsigned char>> digest(std::string_view key) const;

  // Told after every committed write; simulate prints these as `pref` events.
  using WriteListener = std::function<void(std::string_view key, const PrefValue& value)>;
  void setWriteListener(WriteListener listener);

  const std::filesystem::path& file() const;
  // True when nothing reaches the disk: an empty path, or the file could not be used.
  bool inMemory() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
