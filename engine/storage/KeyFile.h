#pragma once
// verify.key on disk: the digest key as 64 hex digits and a newline, mode 0600. Made so that
// a crash never leaves half a key and two starts racing for it end up with the same key:
// the key is written to a private temporary file, synced, and linked in under its name
// only if no file of that name exists; the loser of a race reads the winner's key.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// None when there is no file to read; an empty key when the file holds no key.
std::optional<std::vector<unsigned char>> readKeyFile(const std::filesystem::path& file, size_t keyBytes);

enum class KeyFileWrite {
  Created,   // `key` is now the file's key
  Existing,  // a file of that name was there already (or appeared meanwhile); it is untouched
  Failed,    // nothing could be written; `error` says why
};

// Never replaces an existing file.
KeyFileWrite createKeyFile(const std::filesystem::path& file, std::span<const unsigned char> key, std::string& error);

// The key in `file`, made with `makeKey` when there is none. A damaged file is replaced
// (with one warning), under a lock beside it so that two starts never replace each other's
// new key. Never fails: when nothing can be written the new key lasts for this run only
// (one error line).
std::vector<unsigned char> loadOrCreateKeyFile(const std::filesystem::path& file, size_t keyBytes,
                                               std::vector<unsigned char> (*makeKey)());

}  // namespace engine
