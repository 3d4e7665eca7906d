#pragma once
// The prefs table as it lies in prefs.db, and its rows exactly as stored: for copying rows
// between databases (rescue, read-only copies, held writes) without decoding or re-signing
// them. Internal to engine/storage.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SqliteSupport.h"

namespace engine::storage_detail {

// Stored in the `type` column; the numbers are on disk, never renumber them.
enum class PrefType : int { Int = 0, Float = 1, Text = 2 };

// `value` has no declared type, so SQLite keeps each value in the class it was bound with.
inline constexpr const char* kPrefsSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value, digest BLOB) WITHOUT ROWID";
inline constexpr const char* kSelectRowSql = "SELECT key, type, value, digest FROM prefs WHERE key = ?1";
inline constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value, digest) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) "
    "DO UPDATE SET type = excluded.type, value = excluded.value, digest = excluded.digest";

// One column's value with its storage class.
struct RawValue {
  int storage = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
  bool operator==(const RawValue&) const = default;
};

struct RawRow {
  std::string key;
  RawValue type, value, digest;
  bool operator==(const RawRow&) const = default;
};

// Columns key, type, value, digest from `first` on.
RawRow readRawRow(sqlite3_stmt* stmt, int first = 0);
// Binds ?1 key, ?2 type, ?3 value, ?4 digest; the row must outlive the statement's step.
void bindRawRow(sqlite3_stmt* stmt, const RawRow& row);

// The value a row holds for the game, or none when its type and value do not agree.
std::optional<PrefValue> decodeRow(const RawRow& row);

struct RowsRead {
  std::vector<RawRow> rows;  // in key order
  SqlError error;            // SQLITE_OK when every row was read
  bool complete() const { return error.code == SQLITE_OK; }
};

// Every row of the prefs table; a database without the table holds no rows. With `rescue`,
// a damaged table is read from both ends up to the damage, so the rows on either side of
// a bad page are kept; without it the first error ends the read.
RowsRead readRows(sqlite3* db, bool rescue);

// Writes rows in one transaction; false (and `error`) when it did not commit.
bool insertRows(sqlite3* db, const std::vector<RawRow>& rows, SqlError& error);

}  // namespace engine::storage_detail
