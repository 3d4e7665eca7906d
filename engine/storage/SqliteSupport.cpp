/*
 * Wraps SQLite's C calls in the small answers the storage code works with: an error as code plus
 * text, one column of one row, and a percent-encoded file URI.
 */
#include "engine/storage/SqliteSupport.h"

namespace engine::storage_detail {

SqlError lastError(sqlite3* db) {
  if (!db) return {SQLITE_NOMEM, "out of memory"};
  // Masking keeps the primary code: SQLITE_IOERR_READ, 266, becomes 10, SQLITE_IOERR. Call this
  // before anything else uses the connection, since the next call may replace its error.
  return {sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
}

bool isCorruption(int code, std::string_view message) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || message.find("malformed") != std::string_view::npos;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool queryText(sqlite3* db, const char* sql, std::string& text, SqlError& error) {
  Statement s;
  if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) {
    error = lastError(db);
    return false;
  }
  const int rc = sqlite3_step(s.stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* first = sqlite3_column_text(s.stmt, 0);
    // Copied here because finalizing the statement on return frees SQLite's text; a NULL column
    // reads as "".
    text = first ? reinterpret_cast<const char*>(first) : "";
    return true;
  }
  // No row also succeeds with empty text, so callers cannot tell it from an empty value.
  if (rc == SQLITE_DONE) {
    text.clear();
    return true;
  }
  error = lastError(db);
  return false;
}

std::string fileUri(const std::string& path, std::string_view query) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    // Escaping keeps a "?" in the path (%3F) from starting the query early.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  if (!query.empty()) uri.append("?").append(query);
  return uri;
}

}  // namespace engine::storage_detail
