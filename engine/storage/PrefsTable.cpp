/*
 * Moves rows of the prefs table between SQLite and memory in raw form, keeping each column's
 * storage class so that a row whose type and value disagree can still be carried over unchanged.
 * readRows collects the rows, from both ends of the table when asked to rescue, and insertRows
 * writes such rows into a database as one transaction. Decoding is a separate step: decodeRow
 * turns a raw row into a typed value, or none.
 */
#include "engine/storage/PrefsTable.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::storage_detail {
namespace {

RawValue readValue(sqlite3_stmt* stmt, int column) {
  RawValue v;
  v.storage = sqlite3_column_type(stmt, column);
  switch (v.storage) {
    case SQLITE_INTEGER: v.integer = sqlite3_column_int64(stmt, column); break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(stmt, column); break;
    case SQLITE_TEXT:
      // The length comes from SQLite rather than from a terminator, so a text with an embedded NUL
      // is kept whole.
      v.bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                     static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      break;
    case SQLITE_BLOB:
      if (const void* blob = sqlite3_column_blob(stmt, column))
        v.bytes.assign(static_cast<const char*>(blob), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      break;
    default: break;
  }
  return v;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so v must stay alive and unmodified
// until the statement has been stepped and the binding is no longer used.
void bindValue(sqlite3_stmt* stmt, int index, const RawValue& v) {
  switch (v.storage) {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, index, v.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, index, v.real); break;
    case SQLITE_TEXT:
      sqlite3_bind_text(stmt, index, textData(v.bytes), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
    case SQLITE_BLOB:
      sqlite3_bind_blob(stmt, index, textData(v.bytes), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
    default: sqlite3_bind_null(stmt, index); break;
  }
}

// Reads rows in one direction until the end, an error, or (going backwards) a key already
// read from the front.
SqlError scan(sqlite3* db, const char* sql, std::vector<RawRow>& rows, const std::string* stopAtOrBelow) {
  Statement s;
  if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return lastError(db);
  for (;;) {
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return lastError(db);
    RawRow row = readRawRow(s.stmt);
    if (stopAtOrBelow && row.key <= *stopAtOrBelow) return {};
    rows.push_back(std::move(row));
  }
}

}  // namespace

// Expects key, type, value and digest in four adjacent columns starting at first. A NULL key reads
// as an empty one.
RawRow readRawRow(sqlite3_stmt* stmt, int first) {
  RawRow row;
  if (const unsigned char* key = sqlite3_column_text(stmt, first))
    row.key.assign(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(stmt, first)));
  row.type = readValue(stmt, first + 1);
  row.value = readValue(stmt, first + 2);
  row.digest = readValue(stmt, first + 3);
  return row;
}

void bindRawRow(sqlite3_stmt* stmt, const RawRow& row) {
  bindText(stmt, 1, row.key);
  bindValue(stmt, 2, row.type);
  bindValue(stmt, 3, row.value);
  bindValue(stmt, 4, row.digest);
}

// The type column must be an integer, and the value's storage class must fit it. An Int row
// holding 3000000000 exceeds INT_MAX (2147483647) and gives none instead of a truncated number.
std::optional<PrefValue> decodeRow(const RawRow& row) {
  if (row.type.storage != SQLITE_INTEGER) return std::nullopt;
  const RawValue& v = row.value;
  switch (static_cast<PrefType>(row.type.integer)) {
    case PrefType::Int:
      if (v.storage == SQLITE_INTEGER && v.integer >= INT_MIN && v.integer <= INT_MAX)
        return PrefValue(static_cast<int>(v.integer));
      break;
    case PrefType::Float:
      if (v.storage == SQLITE_FLOAT) return PrefValue(static_cast<float>(v.real));
      // SQLite stores a NaN as NULL.
      if (v.storage == SQLITE_NULL) return PrefValue(std::nanf(""));
      break;
    case PrefType::Text:
      if (v.storage == SQLITE_TEXT) return PrefValue(v.bytes);
      break;
  }
  return std::nullopt;
}

// With rescue, a failed forward scan is followed by a backward one. If keys a to e fail at c, the
// first yields a, b and the second e, d, giving a, b, d, e. The forward error stays in the result,
// so it still counts as incomplete.
RowsRead readRows(sqlite3* db, bool rescue) {
  RowsRead out;
  {
    Statement probe;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &probe.stmt,
                           nullptr) != SQLITE_OK) {
      out.error = lastError(db);
      return out;
    }
    const int rc = sqlite3_step(probe.stmt);
    if (rc == SQLITE_DONE) return out;  // a fresh database: nothing stored yet
    if (rc != SQLITE_ROW) {
      out.error = lastError(db);
      return out;
    }
  }
  // The table's own order, so SQLite walks the b-tree instead of sorting it first.
  out.error = scan(db, "SELECT key, type, value, digest FROM prefs ORDER BY key", out.rows, nullptr);
  if (out.complete() || !rescue) return out;
  std::vector<RawRow> tail;
  // Points into out.rows, which must not grow until the backward scan is done.
  const std::string* front = out.rows.empty() ? nullptr : &out.rows.back().key;
  scan(db, "SELECT key, type, value, digest FROM prefs ORDER BY key DESC", tail, front);
  // The tail was read in descending order, so reversing it keeps the whole list ascending.
  out.rows.insert(out.rows.end(), std::make_move_iterator(tail.rbegin()), std::make_move_iterator(tail.rend()));
  return out;
}

// Stores all rows or none. It begins its own transaction, so it fails if one is already open on
// db.
bool insertRows(sqlite3* db, const std::vector<RawRow>& rows, SqlError& error) {
  if (rows.empty()) return true;
  Statement upsert;
  if (sqlite3_prepare_v2(db, kUpsertSql, -1, &upsert.stmt, nullptr) != SQLITE_OK || !exec(db, "BEGIN IMMEDIATE")) {
    error = lastError(db);
    return false;
  }
  for (const RawRow& row : rows) {
    Use use(upsert.stmt);
    bindRawRow(*use, row);
    if (sqlite3_step(*use) != SQLITE_DONE) {
      // Taken before the ROLLBACK, which would replace the connection's last error.
      error = lastError(db);
      // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then
      // on again and there is nothing left to undo.
      if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
      return false;
    }
  }
  if (!exec(db, "COMMIT")) {
    error = lastError(db);
    // A COMMIT that fails as busy leaves the transaction open, so it has to be ended here.
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return false;
  }
  return true;
}

}  // namespace engine::storage_detail
