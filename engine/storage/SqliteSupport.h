#pragma once
// Small SQLite helpers shared by the storage sources. Included only by engine/storage's own
// .cpp files: nothing above this layer sees SQLite.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine::storage_detail {

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { reset(); }
  void reset() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
};

// Leaves a kept statement ready for its next use, whichever way the call returns.
class Use {
 public:
  explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// An open connection, closed with its owner. Statements must be finalized first.
struct Db {
  sqlite3* db = nullptr;
  Db() = default;
  explicit Db(sqlite3* handle) : db(handle) {}
  Db(Db&& other) noexcept : db(other.db) { other.db = nullptr; }
  Db& operator=(Db&& other) noexcept {
    if (this != &other) {
      sqlite3_close(db);
      db = other.db;
      other.db = nullptr;
    }
    return *this;
  }
  ~Db() { sqlite3_close(db); }
  explicit operator bool() const { return db != nullptr; }
};

// Why SQLite refused something: its primary result code and its words.
struct SqlError {
  int code = SQLITE_OK;
  std::string message;
};

// The last error of `db` (SQLITE_NOMEM when there is no connection at all).
SqlError lastError(sqlite3* db);

// True only when SQLite itself says the file is damaged ("not a database", "malformed").
// Every other failure (I/O, full, locked, read-only, cannot open) leaves the file alone.
bool isCorruption(int code, std::string_view message);

bool exec(sqlite3* db, const char* sql);

// Runs a statement and keeps the first column of its first row; false with `error` set
// when SQLite fails it.
bool queryText(sqlite3* db, const char* sql, std::string& text, SqlError& error);

// string_view::data() may be null for an empty view, and SQLite binds a null pointer as NULL.
inline const char* textData(std::string_view text) { return text.data() ? text.data() : ""; }

// The text is not copied: the statement must run before `text` goes away.
inline void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, textData(text), static_cast<int>(text.size()), SQLITE_STATIC);
}

// "file:" URI of a path for sqlite3_open_v2 with SQLITE_OPEN_URI, query text appended as given.
std::string fileUri(const std::string& path, std::string_view query);

}  // namespace engine::storage_detail
