#pragma once
// The per-device store of integers, floats and texts by key, on SQLite. Every write is
// its own committed transaction (WAL, synchronous FULL) unless it runs inside
// transaction(): once a write returns true, the value survives a crash or a power loss.
// The game always starts: a file that cannot be used is dealt with as health() says (see
// StoreHealth.h) and only a file SQLite reports as damaged is ever moved aside.
//
// A write returns true only when it reached the file. In a store that stands in for a file
// it cannot write (ReadOnly, InMemory) writes are kept for this run, so the game behaves,
// but return false: callers must not grant anything on a false return.
//
// Reads follow the engine's rules: a key that is absent, or holds another type, reads as
// the given default (a wrong type is logged once per read).

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/StoreHealth.h"

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

struct StoreOptions {
  // Tools: read the file and change nothing in its folder (no repair, no file created).
  // Writes return false. Health is Ok when the file was read whole, InMemory otherwise.
  bool readOnly = false;
  // How long a write waits for another program's write to finish before giving up.
  int busyTimeoutMs = 2000;
  // A ReadOnly store tries the file again on a write at most this often.
  std::chrono::milliseconds retryInterval{5000};
  // The clock of those retries; empty: std::chrono::steady_clock (tests pass their own).
  std::function<std::chrono::steady_clock::time_point()> clock;
  // The SQLite VFS used for the file; empty: SQLite's default (tests inject faults).
  std::string vfs;
};

// One stored row, as the digest audit walks them.
struct PrefRow {
  std::string key;
  std::optional<PrefValue> value;                    // none: the stored type and value do not agree
  std::optional<std::vector<unsigned char>> digest;  // none: stored without one (NULL)
};

// The longest text a value may have when read back: a longer one (a damaged or edited
// database) reads as the default, with one log line.
inline constexpr std::size_t kMaxTextValueBytes = 1u << 20;

class PreferenceStore {
 public:
  // Opens (or creates) the database file. An empty path keeps everything in memory (tests);
  // such a store is Ok and acknowledges its writes.
  explicit PreferenceStore(const std::filesystem::path& file, StoreOptions options = {});
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool hasKey(std::string_view key) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  std::optional<PrefValue> get(std::string_view key) const;
  // Every row in key order; damaged values read as none without a log line.
  std::vector<PrefRow> rows() const;

  // False (and a log line for a failure of a working file) when the write did not reach
  // the file. Inside transaction() they return whether the write was staged.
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

  // Runs `body` in one SQLite transaction: every write it makes (values and digests)
  // commits together or not at all. True only when the body returned true and the commit
  // reached the file; on false nothing of it is stored (a body returns false to roll back,
  // and an exception rolls back and propagates). Reads inside see the body's own writes.
  // A transaction begun inside a body joins the outer one, whose result then counts.
  bool transaction(const std::function<bool()>& body);

  // Told after every acknowledged write, in write order; the writes of a transaction after
  // its commit, and the changes a ReadOnly store held once they are saved. Never told of a
  // write that returned false. simulate prints these as `pref` events.
  using WriteListener = std::function<void(std::string_view key, const PrefValue& value)>;
  void setWriteListener(WriteListener listener);

  const std::filesystem::path& file() const;
  // How the constructor found the file; it never changes, so the game can tell the player
  // once at start-up.
  const StoreOutcome& openOutcome() const;
  // The state now: a ReadOnly store becomes Ok once a later write could reach the file.
  StoreHealth health() const;
  // True while writes do not reach a file: an empty path, ReadOnly or InMemory.
  bool inMemory() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
