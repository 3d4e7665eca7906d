#include "engine/resources/ResourceStore.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> ResourceStore::find(std::string_view resourcePath,
                                            const std::vector<std::string>& extensions) const {
  fs::path rel(resourcePath);
  if (resourcePath.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  for (const std::string& ext : extensions) {
    fs::path candidate = root_ / (std::string(resourcePath) + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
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
  if (auto it = textOverrides_.find(name); it != textOverrides_.end())
    path = it->second;
  else
    path = find(name, {".txt", ".json", ""});
  if (file) *file = path.value_or(fs::path());
  if (!path) return FileText{std::nullopt, "not found under " + root_.string()};
  return readFileCapped(*path, maxBytes);
}

void ResourceStore::overrideText(std::string name, fs::path file) {
  parsed_.erase(name);
  textOverrides_[std::move(name)] = std::move(file);
}

fs::path ResourceStore::locateRoot(const fs::path& programDir) {
  std::error_code ec;
  if (const char* env = std::getenv("VANTORIX_RESOURCES"); env && *env) return fs::path(env);
  for (fs::path p : {programDir / "resources", programDir / ".." / "resources"})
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
