#include "engine/storage/StoreFiles.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::storage_detail {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm"};
// A preference file is a few pages; anything this large is not worth holding in memory.
constexpr uintmax_t kMaxCopyBytes = uintmax_t{256} << 20;

fs::path companion(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

// Opens and reads the schema once, so that a file SQLite cannot use fails here. `tolerant`
// lets SQLite load the schema of a damaged file (it refuses one whose pages are missing
// even when the schema page itself is intact); nothing is written on such a connection.
Db openChecked(const std::string& name, int flags, const char* vfs, int busyTimeoutMs, SqlError& error,
               bool tolerant = false) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, vfs);
  Db db(handle);
  if (rc != SQLITE_OK) {
    error = lastError(handle);
    return {};
  }
  sqlite3_busy_timeout(db.db, busyTimeoutMs);
  if (tolerant) exec(db.db, "PRAGMA writable_schema=ON");
  std::string count;
  if (!queryText(db.db, "SELECT count(*) FROM sqlite_schema", count, error)) return {};
  return db;
}

// SQLite refuses a deserialized WAL database; the header's version bytes say WAL (2), and
// setting them back to the rollback journal (1) changes nothing else about the pages.
void dropWalMark(unsigned char* bytes, size_t size) {
  if (size >= 20 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
}

Db readBytesIntoMemory(const fs::path& file, int busyTimeoutMs, bool tolerant, SqlError& error) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxCopyBytes) {
    error = {SQLITE_CANTOPEN, ec ? ec.message() : "too large to copy into memory"};
    return {};
  }
  Db db = openChecked(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, busyTimeoutMs, error);
  if (!db || size == 0) return db;
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
  if (!bytes) {
    error = {SQLITE_NOMEM, "out of memory"};
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
  if (!in || static_cast<uintmax_t>(in.gcount()) != size) {
    sqlite3_free(bytes);
    error = {SQLITE_IOERR, "cannot read " + file.string()};
    return {};
  }
  dropWalMark(bytes, size);
  const auto length = static_cast<sqlite3_int64>(size);
  // FREEONCLOSE: SQLite owns the buffer from here on, even when it refuses it.
  if (sqlite3_deserialize(db.db, "main", bytes, length, length,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
    error = lastError(db.db);
    return {};
  }
  if (tolerant) exec(db.db, "PRAGMA writable_schema=ON");
  std::string count;
  if (!queryText(db.db, "SELECT count(*) FROM sqlite_schema", count, error)) return {};
  return db;
}

// The file and its WAL copied into a private folder, where SQLite may make its -shm and
// replay the WAL, then copied into memory with the backup API.
Db readViaPrivateCopy(const fs::path& file, int busyTimeoutMs, bool tolerant, SqlError& error) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "vx-prefs-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    error = {SQLITE_CANTOPEN, "no private folder for a copy"};
    return {};
  }
  const fs::path dir = pattern;
  const fs::path copy = dir / "prefs.db";
  Db mem;
  if (fs::copy_file(file, copy, ec) && fs::copy_file(companion(file, "-wal"), companion(copy, "-wal"), ec)) {
    Db source = openChecked(copy.string(), SQLITE_OPEN_READWRITE, nullptr, busyTimeoutMs, error, tolerant);
    if (source) mem = openChecked(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, 0, error);
    if (mem) {
      sqlite3_backup* backup = sqlite3_backup_init(mem.db, "main", source.db, "main");
      const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      sqlite3_backup_finish(backup);
      if (!copied) {
        error = lastError(mem.db);
        mem = Db();
      }
    }
  } else {
    error = {SQLITE_CANTOPEN, ec.message()};
  }
  fs::remove_all(dir, ec);
  return mem;
}

}  // namespace

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path dest = file;
    dest += ".corrupt-" + std::to_string(n);
    if (fs::exists(dest, ec) || fs::exists(companion(dest, "-wal"), ec)) continue;
    fs::rename(file, dest, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
      const fs::path side = companion(file, suffix);
      if (!fs::exists(side, ec)) continue;
      fs::rename(side, companion(dest, suffix), ec);
      if (ec && !fs::remove(side, ec)) {
        error = "cannot move " + side.string() + " aside";
        return std::nullopt;
      }
    }
    return dest;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

bool moveBack(const fs::path& aside, const fs::path& file, std::string& error) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kCompanions) fs::remove(companion(file, suffix), ec);
  fs::rename(aside, file, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : kCompanions)
    if (fs::exists(companion(aside, suffix), ec)) fs::rename(companion(aside, suffix), companion(file, suffix), ec);
  return true;
}

Db openForReading(const fs::path& file, const ReadOptions& options, SqlError& error) {
  std::error_code ec;
  const uintmax_t walSize = fs::file_size(companion(file, "-wal"), ec);
  const bool hasWal = !ec;
  if (options.noSideFiles && !hasWal) return readBytesIntoMemory(file, options.busyTimeoutMs, options.damaged, error);
  Db db =
      openChecked(fileUri(file.string(), "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                  options.vfs.empty() ? nullptr : options.vfs.c_str(), options.busyTimeoutMs, error, options.damaged);
  if (db) return db;
  // Only the -shm trouble of a read-only folder is worked around; a locked, damaged or
  // unreadable file is reported as it is.
  if (error.code != SQLITE_CANTOPEN && error.code != SQLITE_READONLY) return {};
  const SqlError original = error;
  // Without a private folder the file's bytes alone are still better than nothing: they
  // lack the WAL's last changes, and a ReadOnly store notices that before saving anything.
  if (hasWal && walSize > 0) db = readViaPrivateCopy(file, options.busyTimeoutMs, options.damaged, error);
  if (!db) db = readBytesIntoMemory(file, options.busyTimeoutMs, options.damaged, error);
  if (!db) error = {original.code, original.message + "; a copy failed too (" + error.message + ")"};
  return db;
}

}  // namespace engine::storage_detail
