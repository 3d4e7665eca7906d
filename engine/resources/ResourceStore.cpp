/*
 * Turns resource names into files under one root folder and reads them whole, with a size cap.
 * Text requests go from loadText through readText, which takes an override if one is set and
 * otherwise asks find; folder listings and parsed texts are kept in maps inside the store.
 * Failures come back as empty results, and loadText, folder and readFile also log them.
 */
#include "engine/resources/ResourceStore.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

namespace {

// A resource path names something under the root: not empty, not absolute, no "..".
bool insideRoot(std::string_view resourcePath) {
  fs::path rel(resourcePath);
  if (resourcePath.empty() || rel.is_absolute()) return false;
  // Compares whole path components, so "a..b" passes while "a/../b" is refused even though it
  // would stay inside.
  return std::none_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

std::optional<fs::path> ResourceStore::find(std::string_view resourcePath,
                                            const std::vector<std::string>& extensions) const {
  if (!insideRoot(resourcePath)) return std::nullopt;
  for (const std::string& ext : extensions) {
    // Appended, not replaced, so a dot in the name survives: "a.b" with ".txt" becomes "a.b.txt".
    fs::path candidate = root_ / (std::string(resourcePath) + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

const std::vector<std::string>& ResourceStore::folder(std::string_view route) const {
  while (route.ends_with('/')) route.remove_suffix(1);  // "BulletCharacters/" names the folder too
  if (auto known = folders_.find(route); known != folders_.end()) return known->second;
  // The entry is made before the checks, so a refused or missing folder is remembered as empty
  // too. Map nodes do not move, so returned references outlive later insertions.
  std::vector<std::string>& out = folders_[std::string(route)];
  if (!insideRoot(route)) return out;
  std::error_code ec;
  fs::path dir = root_ / fs::path(route);
  if (!fs::is_directory(dir, ec)) return out;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) out.push_back(std::string(route) + "/" + it->path().stem().string());
  if (ec) logWarn("resources: cannot list \"" + std::string(route) + "\": " + ec.message());
  // Directory order is unspecified, and unique drops only neighbours, so the sort must come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<std::string> ResourceStore::loadText(std::string_view name, std::size_t maxBytes) const {
  fs::path file;
  FileText read = readText(name, maxBytes, &file);
  if (!read.text) {
    if (file.empty())
      logError("text resource \"" + std::string(name) + "\" not found under " + root_.string());
    else
      logError("cannot read " + file.string() + ": " + read.error);
  }
  return std::move(read.text);
}

FileText ResourceStore::readText(std::string_view name, std::size_t maxBytes, fs::path* file) const {
  std::optional<fs::path> path;
  // An override skips find, and with it the root check and the extensions.
  if (auto it = textOverrides_.find(name); it != textOverrides_.end())
    path = it->second;
  else
    path = find(name, {".txt", ".json", ""});
  if (file) *file = path.value_or(fs::path());
  if (!path) return FileText{std::nullopt, "not found under " + root_.string()};
  return readFileCapped(*path, maxBytes, std::chrono::seconds(5), kTextPadding);
}

void ResourceStore::overrideText(std::string name, fs::path file) {
  // Drops the old parse so the next parsed() reads the new file; references it returned for this
  // name end here. Must precede the move of `name`.
  parsed_.erase(name);
  textOverrides_[std::move(name)] = std::move(file);
}

fs::path ResourceStore::locateRoot(const fs::path& programDir) {
  std::error_code ec;
  // An empty variable counts as unset; a set one is returned without checking that the folder
  // exists.
  if (const char* env = std::getenv("VANTORIX_RESOURCES"); env && *env) return fs::path(env);
  // Beside the program, one folder up (the build tree), then where an install puts them.
  for (fs::path p : {programDir / "resources", programDir / ".." / "resources",
                     programDir / ".." / "share" / "vantorix" / "resources"})
    if (fs::is_directory(p, ec)) return p;
#ifdef VX_RESOURCE_DIR
  return fs::path(VX_RESOURCE_DIR);
#else
  return programDir / "resources";
#endif
}

std::optional<std::string> readFile(const fs::path& file, std::size_t maxBytes) {
  FileText read = readFileCapped(file, maxBytes);
  if (!read.text) logError("cannot read " + file.string() + ": " + read.error);
  return std::move(read.text);
}

}  // namespace engine
