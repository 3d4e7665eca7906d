#pragma once
// Resources by path, as the game names them ("BulletCharacters/004", "LevelsData"):
// a path under the resource root without its extension. Text assets may be overridden by
// a file of the caller's choice (--levels FILE).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/FileRead.h"

namespace engine {

// The cap of a whole-file read of an asset. What we ship (sounds, pictures, texts) is well
// under 1 MiB a file; 64 MiB leaves room for a long music track and still never strains
// memory when a path names something that is not an asset at all.
inline constexpr std::size_t kMaxAssetBytes = 64u << 20;
// Text assets are read with room for this many bytes more (a JSON parser's padding, as
// simdjson's), so appending it never copies the text.
inline constexpr std::size_t kTextPadding = 64;

class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The file for a resource path, trying the extensions in order; none when absent or when
  // the path tries to leave the resource root.
  std::optional<std::filesystem::path> find(std::string_view resourcePath,
                                            const std::vector<std::string>& extensions) const;
  // The assets of a folder as resource paths in name order ("BulletCharacters/000", ...):
  // one per name whatever its format, so 000.svg beside 000.png is one item. A missing
  // folder holds none; one that cannot be read whole logs a line and gives what was read.
  // Listed once: the shipped resources do not change while the game runs, and a shot asks.
  const std::vector<std::string>& folder(std::string_view route) const;

  // A text asset by name (".txt", ".json" or no extension), at most `maxBytes` long.
  // Absent or unreadable: none and a log line.
  std::optional<std::string> loadText(std::string_view name, std::size_t maxBytes = kMaxAssetBytes) const;
  // The same, with the reason instead of a log line; `file` says where it was looked for.
  FileText readText(std::string_view name, std::size_t maxBytes, std::filesystem::path* file = nullptr) const;
  // Serve this file whenever the text asset `name` is asked for.
  void overrideText(std::string name, std::filesystem::path file);

  // What the text asset `name` parses to: `parse(loadText(name, maxBytes))` once, then kept with this
  // store for its lifetime (a new store reads the file again). Every call for one name must
  // ask for the same type T.
  template <class T, class Parse>
  const T& parsed(const std::string& name, std::size_t maxBytes, Parse parse) const {
    auto it = parsed_.find(name);
    if (it == parsed_.end()) it = parsed_.emplace(name, std::make_shared<T>(parse(loadText(name, maxBytes)))).first;
    return *static_cast<const T*>(it->second.get());
  }

  // Finds the shipped resources: $VANTORIX_RESOURCES, then next to the program, then the
  // source tree the program was built from.
  static std::filesystem::path locateRoot(const std::filesystem::path& programDir);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path, std::less<>> textOverrides_;
  mutable std::map<std::string, std::shared_ptr<void>, std::less<>> parsed_;
  mutable std::map<std::string, std::vector<std::string>, std::less<>> folders_;
};

// Reads a whole file of at most `maxBytes`; none (and a log line) when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxAssetBytes);

}  // namespace engine
