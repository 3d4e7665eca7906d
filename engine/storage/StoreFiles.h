#pragma once
// The files of one database on disk: the file and its -wal and -shm companions, which must
// move together (a WAL left beside a fresh file would be replayed into it). Internal to
// engine/storage.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/SqliteSupport.h"

namespace engine::storage_detail {

// Renames the file and its companions to "<file>.corrupt-<n>" with the first free n.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

// Undoes moveAside: used when no fresh file could be started, so that the next start tries
// again with everything still in place. Removes what a failed fresh start left first.
bool moveBack(const std::filesystem::path& aside, const std::filesystem::path& file, std::string& error);

struct ReadOptions {
  std::string vfs;  // empty: SQLite's default
  int busyTimeoutMs = 0;
  // The file is known to be damaged and is opened to rescue rows from it.
  bool damaged = false;
  // Leave no -wal or -shm behind where there were none (a read-only SQLite connection makes
  // both): a file without a WAL is then read from its bytes.
  bool noSideFiles = false;
};

// Opens an existing database only to read it, never moving or writing the file. SQLite
// cannot open a WAL database read-only where its -shm cannot be made (a read-only folder);
// then the database is read into memory instead: straight from the file's bytes, or, when
// a WAL with changes lies beside it, from a private copy of both.
Db openForReading(const std::filesystem::path& file, const ReadOptions& options, SqlError& error);

}  // namespace engine::storage_detail
