#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored in the `type` column; the numbers are on disk, never renumber them.
enum class PrefType : int { Int = 0, Float = 1, Text = 2 };

// `value` has no declared type, so SQLite keeps each value in the class it was bound with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value, digest BLOB) WITHOUT ROWID";

// A second instance of the game holds the file: it is healthy, so never move it aside.
constexpr int kBusyTimeoutMs = 2000;

const char* typeName(const PrefValue& value) {
  switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "a text";
  }
}

// string_view::data() may be null for an empty view, and SQLite binds a null pointer as NULL.
const char* textData(std::string_view text) { return text.data() ? text.data() : ""; }

// The text is not copied: the statement must run before `key` goes away.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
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

}  // namespace

struct PreferenceStore::Impl {
  fs::path file;
  bool memory = false;
  sqlite3* db = nullptr;
  Statement select, upsert, remove, removeAll;
  WriteListener listener;

  ~Impl() { close(); }

  void close() {
    for (Statement* s : {&select, &upsert, &remove, &removeAll}) {
      sqlite3_finalize(s->stmt);
      s->stmt = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
  }

  // Opens `name` (a path or ":memory:") and prepares everything; on failure leaves the store
  // closed and returns why, with SQLite's primary result code.
  bool open(const std::string& name, bool onDisk, std::string& error, int& code);
  // A file that cannot be used is moved aside and replaced; memory is the last resort, with
  // `why` as its one log line.
  void openFile();
  void openMemory(const std::string& why);
  std::optional<PrefValue> decode(std::string_view key) const;
  bool write(std::string_view key, const PrefValue& value, std::span<const unsigned char> digest);
  bool run(sqlite3_stmt* stmt, std::string_view what);
};

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first column of the first row of a pragma, or empty.
std::string pragmaText(sqlite3* db, const char* sql) {
  Statement s;
  if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return {};
  if (sqlite3_step(s.stmt) != SQLITE_ROW) return {};
  const unsigned char* text = sqlite3_column_text(s.stmt, 0);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Renames the unusable file, and its WAL and shared-memory files, to "<file>.corrupt-<n>"
// with the first free n. A WAL left beside the fresh file would be replayed into it.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path dest = file;
    dest += ".corrupt-" + std::to_string(n);
    if (fs::exists(dest, ec) || fs::exists(fs::path(dest) += "-wal", ec)) continue;
    fs::rename(file, dest, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side = fs::path(file) += suffix;
      if (!fs::exists(side, ec)) continue;
      fs::rename(side, fs::path(dest) += suffix, ec);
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

}  // namespace

bool PreferenceStore::Impl::open(const std::string& name, bool onDisk, std::string& error, int& code) {
  auto fail = [&](std::string what) {
    code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_CORRUPT;
    error = what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string());
    close();
    return false;
  };
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) return fail("cannot open");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (onDisk) {
    // quick_check reads every page: a truncated or overwritten file fails here, not later
    // in the middle of play.
    std::string check = pragmaText(db, "PRAGMA quick_check");
    if (check != "ok") return fail(check.empty() ? "cannot be read" : "fails its check (" + check + ")");
  }
  if (!exec(db, kSchema)) return fail("cannot create its table");
  const std::pair<Statement*, const char*> statements[] = {
      {&select, "SELECT type, value, digest FROM prefs WHERE key = ?1"},
      {&upsert,
       "INSERT INTO prefs(key, type, value, digest) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) "
       "DO UPDATE SET type = excluded.type, value = excluded.value, digest = excluded.digest"},
      {&remove, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    // Fails when the file holds a table of another shape: unusable like a corrupt one.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement->stmt, nullptr) != SQLITE_OK)
      return fail("has an unexpected layout");
  }
  // Only now that the file is known to be ours: switching the journal rewrites its header.
  // FULL: each commit syncs the WAL, so an acknowledged write survives a power loss.
  if (onDisk && pragmaText(db, "PRAGMA journal_mode=WAL") != "wal") return fail("cannot use a WAL journal");
  if (onDisk && !exec(db, "PRAGMA synchronous=FULL")) return fail("cannot set synchronous writes");
  memory = !onDisk;
  return true;
}

std::optional<PrefValue> PreferenceStore::Impl::decode(std::string_view key) const {
  if (!select.stmt) return std::nullopt;
  Use use(select.stmt);
  bindKey(*use, key);
  const int rc = sqlite3_step(*use);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE)
      logError("preference store: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db));
    return std::nullopt;
  }
  const int storage = sqlite3_column_type(*use, 1);
  switch (static_cast<PrefType>(sqlite3_column_int(*use, 0))) {
    case PrefType::Int:
      if (storage != SQLITE_INTEGER) break;
      if (sqlite3_int64 v = sqlite3_column_int64(*use, 1); v >= INT_MIN && v <= INT_MAX)
        return PrefValue(static_cast<int>(v));
      break;
    case PrefType::Float:
      if (storage == SQLITE_FLOAT) return PrefValue(static_cast<float>(sqlite3_column_double(*use, 1)));
      // SQLite stores a NaN as NULL.
      if (storage == SQLITE_NULL) return PrefValue(std::nanf(""));
      break;
    case PrefType::Text:
      if (storage != SQLITE_TEXT) break;
      return PrefValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(*use, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(*use, 1))));
  }
  logWarn("preference \"" + std::string(key) + "\" has a damaged stored value; reading the default");
  return std::nullopt;
}

bool PreferenceStore::Impl::run(sqlite3_stmt* stmt, std::string_view what) {
  if (!stmt) return false;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return true;
  logError("preference store: could not " + std::string(what) + ": " + sqlite3_errmsg(db));
  return false;
}

bool PreferenceStore::Impl::write(std::string_view key, const PrefValue& value, std::span<const unsigned char> digest) {
  if (!upsert.stmt) return false;
  {
    Use use(upsert.stmt);
    bindKey(*use, key);
    sqlite3_bind_int(*use, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value))
      sqlite3_bind_int64(*use, 3, *i);
    else if (auto* f = std::get_if<float>(&value))
      sqlite3_bind_double(*use, 3, *f);
    else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(*use, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (digest.empty())
      sqlite3_bind_null(*use, 4);
    else
      sqlite3_bind_blob(*use, 4, digest.data(), static_cast<int>(digest.size()), SQLITE_STATIC);
    // Autocommit: the statement is its own transaction, committed when step returns.
    if (!run(*use, "write \"" + std::string(key) + "\"")) return false;
  }
  // After the reset, so that a listener may itself use the store.
  if (listener) listener(key, value);
  return true;
}

void PreferenceStore::Impl::openMemory(const std::string& why) {
  if (!why.empty()) logError(why + "; keeping preferences in memory for this run");
  std::string error;
  int code = SQLITE_OK;
  if (!open(":memory:", false, error, code)) logError("preference store: cannot create an in-memory store: " + error);
  memory = true;
}

void PreferenceStore::Impl::openFile() {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string error;
  int code = SQLITE_OK;
  if (open(file.string(), true, error, code)) return;

  const std::string what = "preference store: " + file.string() + " " + error;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return openMemory(what + " (in use)");
  if (!fs::exists(file, ec)) return openMemory(what);
  std::string moveError;
  std::optional<fs::path> moved = moveAside(file, moveError);
  if (!moved) return openMemory(what + "; cannot move it aside (" + moveError + ")");
  std::string freshError;
  if (!open(file.string(), true, freshError, code))
    return openMemory(what + "; moved it to " + moved->string() + " but a fresh store failed too (" + freshError + ")");
  logError(what + "; moved it to " + moved->string() + " and started with empty preferences");
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  if (file.empty())
    impl_->openMemory("");
  else
    impl_->openFile();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::hasKey(std::string_view key) const {
  if (!impl_->select.stmt) return false;
  Use use(impl_->select.stmt);
  bindKey(*use, key);
  return sqlite3_step(*use) == SQLITE_ROW;
}

std::optional<PrefValue> PreferenceStore::get(std::string_view key) const { return impl_->decode(key); }

namespace {

template <class T>
T readAs(const PreferenceStore& store, std::string_view key, T defaultValue, const char* wanted) {
  std::optional<PrefValue> value = store.get(key);
  if (!value) return defaultValue;
  if (T* held = std::get_if<T>(&*value)) return std::move(*held);
  logWarn("preference \"" + std::string(key) + "\" holds " + typeName(*value) + ", read as " + wanted +
          "; using the default");
  return defaultValue;
}

}  // namespace

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  return readAs(*this, key, defaultValue, "an integer");
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  return readAs(*this, key, defaultValue, "a float");
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  return readAs(*this, key, std::string(defaultValue), "a text");
}

bool PreferenceStore::setInt(std::string_view key, int value) { return set(key, value); }
bool PreferenceStore::setFloat(std::string_view key, float value) { return set(key, value); }
bool PreferenceStore::setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

bool PreferenceStore::set(std::string_view key, const PrefValue& value) { return impl_->write(key, value, {}); }

bool PreferenceStore::setWithDigest(std::string_view key, const PrefValue& value,
                                    std::span<const unsigned char> digest) {
  return impl_->write(key, value, digest);
}

std::optional<std::vector<unsigned char>> PreferenceStore::digest(std::string_view key) const {
  if (!impl_->select.stmt) return std::nullopt;
  Use use(impl_->select.stmt);
  bindKey(*use, key);
  if (sqlite3_step(*use) != SQLITE_ROW || sqlite3_column_type(*use, 2) != SQLITE_BLOB) return std::nullopt;
  auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(*use, 2));
  return std::vector<unsigned char>(bytes, bytes + sqlite3_column_bytes(*use, 2));
}

bool PreferenceStore::deleteKey(std::string_view key) {
  if (!impl_->remove.stmt) return false;
  Use use(impl_->remove.stmt);
  bindKey(*use, key);
  return impl_->run(*use, "delete \"" + std::string(key) + "\"");
}

bool PreferenceStore::deleteAll() {
  if (!impl_->removeAll.stmt) return false;
  Use use(impl_->removeAll.stmt);
  return impl_->run(*use, "delete all preferences");
}

void PreferenceStore::setWriteListener(WriteListener listener) { impl_->listener = std::move(listener); }

const std::filesystem::path& PreferenceStore::file() const { return impl_->file; }

bool PreferenceStore::inMemory() const { return impl_->memory; }

}  // namespace engine
