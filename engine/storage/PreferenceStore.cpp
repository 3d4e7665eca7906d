#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/DurableFolder.h"
#include "engine/storage/PrefsTable.h"
#include "engine/storage/SqliteSupport.h"
#include "engine/storage/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace storage_detail;

const char* typeName(const PrefValue& value) {
  switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "a text";
  }
}

// One connection with the statements the store keeps prepared on it.
struct Connection {
  Db db;
  Statement select, upsert, remove, removeAll, all;

  ~Connection() {
    for (Statement* s : {&select, &upsert, &remove, &removeAll, &all}) s->reset();
  }

  // Creates the table when missing and prepares the statements. Fails on a table of
  // another shape.
  bool prepare(SqlError& error) {
    if (!exec(db.db, kPrefsSchema)) {
      error = lastError(db.db);
      return false;
    }
    const std::pair<Statement*, const char*> statements[] = {
        {&select, kSelectRowSql},
        {&upsert, kUpsertSql},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&all, "SELECT key, type, value, digest FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
      if (sqlite3_prepare_v3(db.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement->stmt, nullptr) != SQLITE_OK) {
        error = lastError(db.db);
        return false;
      }
    }
    return true;
  }

  std::optional<RawRow> row(std::string_view key) const {
    Use use(select.stmt);
    bindText(*use, 1, key);
    if (sqlite3_step(*use) != SQLITE_ROW) return std::nullopt;
    return readRawRow(*use);
  }
};

// Why the file could not be opened for writing, in words for the one log line.
struct OpenFailure {
  SqlError error;
  bool corrupt = false;
  std::string what;
};

std::unique_ptr<Connection> openMemory(SqlError& error) {
  auto c = std::make_unique<Connection>();
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  c->db = Db(handle);
  if (rc != SQLITE_OK) {
    error = lastError(handle);
    return nullptr;
  }
  if (!c->prepare(error)) return nullptr;
  return c;
}

// Opens the file for reading and writing, checks every page, and makes sure a write could
// start now: a file another program holds locked is not ours to write at the moment.
std::unique_ptr<Connection> openForWriting(const fs::path& file, const StoreOptions& options, OpenFailure& failure) {
  auto c = std::make_unique<Connection>();
  auto fail = [&](std::string what, SqlError error) {
    failure.error = std::move(error);
    failure.corrupt = failure.corrupt || isCorruption(failure.error.code, failure.error.message);
    failure.what = std::move(what);
    if (!failure.error.message.empty()) failure.what += " (" + failure.error.message + ")";
    return nullptr;
  };
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &handle, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
  c->db = Db(handle);
  if (rc != SQLITE_OK) return fail("cannot be opened", lastError(handle));
  sqlite3* db = c->db.db;
  sqlite3_busy_timeout(db, options.busyTimeoutMs);
  // SQLite quietly opens a file it may not write read-only.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("is read-only", {});
  // quick_check reads every page: a truncated or overwritten file fails here, not later
  // in the middle of play.
  std::string check;
  SqlError error;
  if (!queryText(db, "PRAGMA quick_check", check, error)) {
    const bool locked = error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED;
    return fail(locked ? "is locked by another program" : "cannot be read", error);
  }
  if (check != "ok") {
    failure.corrupt = true;
    return fail("fails its check", {SQLITE_CORRUPT, check});
  }
  if (!c->prepare(error)) {
    const bool foreign = error.code == SQLITE_ERROR;
    return fail(foreign ? "has an unexpected layout" : "cannot create its table", error);
  }
  // Only now that the file is known to be ours: switching the journal rewrites its header.
  // FULL: each commit syncs the WAL, so an acknowledged write survives a power loss.
  std::string journal;
  if (!queryText(db, "PRAGMA journal_mode=WAL", journal, error) || journal != "wal")
    return fail("cannot use a WAL journal", error);
  if (!exec(db, "PRAGMA synchronous=FULL")) return fail("cannot set synchronous writes", lastError(db));
  if (!exec(db, "BEGIN IMMEDIATE")) {
    error = lastError(db);
    const bool locked = error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED;
    return fail(locked ? "is locked by another program" : "cannot be written", error);
  }
  exec(db, "COMMIT");
  return c;
}

// One write as the store runs it.
struct Op {
  enum Kind { Set, Remove, RemoveAll } kind;
  std::string_view key;
  const PrefValue* value = nullptr;
  std::span<const unsigned char> digest;
};

}  // namespace

struct PreferenceStore::Impl {
  // File: the file itself. Memory: asked for (empty path). Held: an in-memory stand-in for
  // a file that cannot be written now; its writes are not acknowledged.
  enum class Mode { File, Memory, Held };

  fs::path file;
  StoreOptions options;
  std::unique_ptr<Connection> conn;
  Mode mode = Mode::Memory;
  StoreOutcome opened;
  StoreHealth health = StoreHealth::Ok;
  WriteListener listener;
  bool failureLogged = false;

  // Held writes of a ReadOnly store: the row each touched key had in the file as it was
  // read (none: absent), in the order first touched. Saved when the file can be written
  // and still holds those rows.
  bool retryable = false;
  std::chrono::steady_clock::time_point nextRetry{};
  std::vector<std::string> touched;
  std::map<std::string, std::optional<RawRow>, std::less<>> base;

  // The transaction in progress, when depth > 0.
  int depth = 0;
  bool doomed = false;
  std::vector<std::pair<std::string, PrefValue>> staged;
  size_t touchedAtBegin = 0;

  std::chrono::steady_clock::time_point now() const {
    return options.clock ? options.clock() : std::chrono::steady_clock::now();
  }

  void openFile();
  void repair(const OpenFailure& failure);
  void keepInPlace(const OpenFailure& failure);
  void hold(const std::vector<RawRow>& rows, StoreHealth why, std::string reason, bool retry);
  void maybeReopen();
  bool saveHeld(Connection& fresh);

  bool write(const Op& op);
  bool apply(const Op& op);
  void noteTouched(std::string_view key);
  bool transaction(const std::function<bool()>& body);
  void endTransaction(bool committed);
  void reportFailure(std::string_view what);
  void sealFailedCommit(int code);
  void notify(const std::vector<std::pair<std::string, PrefValue>>& heard);
};

// The file is kept where it is; what can be read of it stands in for it this run.
void PreferenceStore::Impl::hold(const std::vector<RawRow>& rows, StoreHealth why, std::string reason, bool retry) {
  SqlError error;
  conn = openMemory(error);
  if (conn && !insertRows(conn->db.db, rows, error)) conn.reset();
  if (!conn) reason += "; even an in-memory store failed (" + error.message + ")";
  mode = Mode::Held;
  health = why;
  retryable = retry;
  nextRetry = now() + options.retryInterval;
  opened = {why, std::move(reason)};
}

void PreferenceStore::Impl::openFile() {
  std::error_code ec;
  OpenFailure failure;
  if (!options.readOnly) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    conn = openForWriting(file, options, failure);
    if (conn) {
      mode = Mode::File;
      return;
    }
    conn.reset();
  } else {
    failure.what = "is opened for reading only";
  }
  if (failure.corrupt) return repair(failure);
  keepInPlace(failure);
}

// Not damaged, just not writable now (or not readable at all): read what is there and
// never move the file.
void PreferenceStore::Impl::keepInPlace(const OpenFailure& failure) {
  const std::string name = file.string();
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    hold({}, StoreHealth::InMemory,
         name + (options.readOnly ? " does not exist" : " " + failure.what) +
             "; keeping preferences in memory for this run",
         false);
    if (!options.readOnly) logError("preference store: " + opened.reason);
    return;
  }
  SqlError error;
  ReadOptions how{options.vfs, options.busyTimeoutMs, false, options.readOnly};
  Db reader = openForReading(file, how, error);
  RowsRead read;
  if (reader)
    read = readRows(reader.db, false);
  else
    read.error = error;
  if (read.complete()) {
    if (options.readOnly) {
      hold(read.rows, StoreHealth::Ok, "", false);
      return;
    }
    hold(read.rows, StoreHealth::ReadOnly,
         name + " " + failure.what + "; reading it and holding changes in memory until it can be written", true);
  } else if (isCorruption(read.error.code, read.error.message)) {
    // Damaged, but it may not be moved from here: keep what can be read for this run.
    reader = Db();
    RowsRead rescued;
    how.damaged = true;
    if (Db damaged = openForReading(file, how, error)) rescued = readRows(damaged.db, true);
    const size_t count = rescued.rows.size();
    hold(rescued.rows, StoreHealth::InMemory,
         name + " is damaged (" + read.error.message + ") and " + failure.what + "; kept " + std::to_string(count) +
             " rows that could be read in memory for this run",
         false);
  } else {
    const bool foreign = reader && read.error.code == SQLITE_ERROR;
    const std::string why = foreign ? "has an unexpected layout" : failure.what;
    hold({}, StoreHealth::InMemory,
         name + " " + why + " and cannot be read (" + read.error.message +
             "); leaving it as it is and keeping preferences in memory for this run",
         false);
  }
  if (!options.readOnly) logError("preference store: " + opened.reason);
}

// SQLite says the file is damaged: carry what can be read into a fresh file and keep the
// damaged one beside it for a bug report.
void PreferenceStore::Impl::repair(const OpenFailure& failure) {
  const std::string name = file.string();
  SqlError error;
  std::vector<RawRow> rows;
  if (Db reader = openForReading(file, {options.vfs, options.busyTimeoutMs, true, false}, error))
    rows = readRows(reader.db, true).rows;
  const std::string kept = std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows");
  std::string moveError;
  std::optional<fs::path> aside = moveAside(file, moveError);
  if (!aside) {
    hold(rows, StoreHealth::InMemory,
         name + " " + failure.what + "; cannot move it aside (" + moveError + "); kept " + kept +
             " that could be read in memory for this run",
         false);
    logError("preference store: " + opened.reason);
    return;
  }
  OpenFailure freshFailure;
  conn = openForWriting(file, options, freshFailure);
  if (conn && insertRows(conn->db.db, rows, error)) {
    mode = Mode::File;
    health = StoreHealth::Repaired;
    opened = {health, name + " " + failure.what + "; moved it to " + aside->string() + " and kept the " + kept +
                          " that could be read"};
    logError("preference store: " + opened.reason);
    return;
  }
  if (conn) freshFailure.what = "cannot take the rows that could be read (" + error.message + ")";
  conn.reset();
  // Everything back as it was, so that the next start tries again.
  std::string backError;
  const bool back = moveBack(*aside, file, backError);
  hold(rows, StoreHealth::InMemory,
       name + " " + failure.what + "; a fresh file " + freshFailure.what +
           (back ? "; left the damaged file in place" : "; the damaged file stays at " + aside->string()) +
           " and kept " + kept + " that could be read in memory for this run",
       false);
  logError("preference store: " + opened.reason);
}

void PreferenceStore::Impl::maybeReopen() {
  if (!retryable) return;
  const auto t = now();
  if (t < nextRetry) return;
  nextRetry = t + options.retryInterval;
  OpenFailure failure;
  std::unique_ptr<Connection> fresh = openForWriting(file, options, failure);
  if (!fresh || !saveHeld(*fresh)) return;
  std::vector<std::pair<std::string, PrefValue>> saved;
  for (const std::string& key : touched) {
    if (std::optional<RawRow> row = conn->row(key))
      if (std::optional<PrefValue> value = decodeRow(*row)) saved.emplace_back(key, std::move(*value));
  }
  conn = std::move(fresh);
  mode = Mode::File;
  health = StoreHealth::Ok;
  retryable = false;
  touched.clear();
  base.clear();
  keepDurable();
  notify(saved);
}

// Writes the held changes into the file in one transaction, unless another program changed
// one of those keys meanwhile: then its newer rows win and the held changes are dropped
// whole, so that nothing newer is overwritten and no transaction is saved in part.
bool PreferenceStore::Impl::saveHeld(Connection& fresh) {
  sqlite3* db = fresh.db.db;
  if (touched.empty()) {
    logInfo("preference store: " + file.string() + " can be written again");
    return true;
  }
  if (!exec(db, "BEGIN IMMEDIATE")) return false;
  for (const std::string& key : touched) {
    if (fresh.row(key) != base.find(key)->second) {
      exec(db, "ROLLBACK");
      logWarn("preference store: " + file.string() + " can be written again, but another program changed \"" + key +
              "\" meanwhile; the " + std::to_string(touched.size()) + " changes held since are dropped");
      touched.clear();
      base.clear();
      return true;
    }
  }
  bool ok = true;
  for (const std::string& key : touched) {
    std::optional<RawRow> row = conn->row(key);
    Use use(row ? fresh.upsert.stmt : fresh.remove.stmt);
    if (row)
      bindRawRow(*use, *row);
    else
      bindText(*use, 1, key);
    ok = ok && sqlite3_step(*use) == SQLITE_DONE;
    if (!ok) break;
  }
  ok = ok && exec(db, "COMMIT");
  if (!ok) {
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return false;
  }
  logInfo("preference store: " + file.string() + " can be written again; saved the " + std::to_string(touched.size()) +
          " changes held meanwhile");
  return true;
}

void PreferenceStore::Impl::noteTouched(std::string_view key) {
  if (base.find(key) != base.end()) return;
  base.emplace(std::string(key), conn->row(key));
  touched.emplace_back(key);
}

void PreferenceStore::Impl::reportFailure(std::string_view what) {
  // A full disk fails every write: one line until a write succeeds again.
  if (failureLogged) return;
  failureLogged = true;
  logError("preference store: could not " + std::string(what) + ": " + sqlite3_errmsg(conn->db.db));
}

// A commit whose sync failed may have reached the WAL whole, and SQLite would replay it on
// the next start although it was reported as failed. Any later commit that writes a page
// starts at the same place in the WAL and cuts it off, so one is made at once: rewriting
// the header's user version with its own value.
void PreferenceStore::Impl::sealFailedCommit(int code) {
  code &= 0xff;
  if (mode != Mode::File || code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CONSTRAINT) return;
  sqlite3* db = conn->db.db;
  if (!sqlite3_get_autocommit(db)) return;
  std::string version;
  SqlError error;
  if (queryText(db, "PRAGMA user_version", version, error) && !version.empty())
    exec(db, ("PRAGMA user_version = " + version).c_str());
}

bool PreferenceStore::Impl::apply(const Op& op) {
  Connection& c = *conn;
  sqlite3_stmt* stmt = op.kind == Op::Set ? c.upsert.stmt : op.kind == Op::Remove ? c.remove.stmt : c.removeAll.stmt;
  int code = SQLITE_OK;
  {
    Use use(stmt);
    if (op.kind != Op::RemoveAll) bindText(*use, 1, op.key);
    if (op.kind == Op::Set) {
      const PrefValue& value = *op.value;
      sqlite3_bind_int(*use, 2, static_cast<int>(value.index()));
      if (auto* i = std::get_if<int>(&value))
        sqlite3_bind_int64(*use, 3, *i);
      else if (auto* f = std::get_if<float>(&value))
        sqlite3_bind_double(*use, 3, *f);
      else
        bindText(*use, 3, std::get<std::string>(value));
      if (op.digest.empty())
        sqlite3_bind_null(*use, 4);
      else
        sqlite3_bind_blob(*use, 4, op.digest.data(), static_cast<int>(op.digest.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(*use) == SQLITE_DONE) {
      failureLogged = false;
      return true;
    }
    code = sqlite3_errcode(c.db.db);
    const std::string key(op.key);
    reportFailure(op.kind == Op::Set      ? "write \"" + key + "\""
                  : op.kind == Op::Remove ? "delete \"" + key + "\""
                                          : "delete all preferences");
  }
  // After the reset: the failed statement has let go of its transaction.
  if (depth == 0) sealFailedCommit(code);
  return false;
}

bool PreferenceStore::Impl::write(const Op& op) {
  if (!conn) return false;
  const bool inTransaction = depth > 0;
  if (!inTransaction && mode == Mode::Held) maybeReopen();
  // SQLite ends a transaction by itself after some errors; a write now would commit alone.
  if (inTransaction && (doomed || sqlite3_get_autocommit(conn->db.db))) {
    doomed = true;
    return false;
  }
  if (mode == Mode::Held) {
    if (op.kind == Op::RemoveAll) {
      Use use(conn->all.stmt);
      while (sqlite3_step(*use) == SQLITE_ROW) noteTouched(readRawRow(*use).key);
    } else {
      noteTouched(op.key);
    }
  }
  if (!apply(op)) {
    if (inTransaction) doomed = true;
    return false;
  }
  if (inTransaction) {
    if (op.kind == Op::Set) staged.emplace_back(std::string(op.key), *op.value);
    return true;
  }
  if (mode == Mode::Held) return false;
  if (mode == Mode::File) keepDurable();
  if (op.kind == Op::Set) notify({{std::string(op.key), *op.value}});
  return true;
}

void PreferenceStore::Impl::notify(const std::vector<std::pair<std::string, PrefValue>>& heard) {
  // A listener may use the store, even write to it.
  if (!listener) return;
  for (const auto& [key, value] : heard) listener(key, value);
}

bool PreferenceStore::Impl::transaction(const std::function<bool()>& body) {
  if (!conn) return false;
  if (depth > 0) {
    ++depth;
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      --depth;
      doomed = true;
      throw;
    }
    --depth;
    if (!ok) doomed = true;
    return ok && !doomed;
  }
  if (mode == Mode::Held) maybeReopen();
  sqlite3* db = conn->db.db;
  if (!exec(db, "BEGIN IMMEDIATE")) {
    reportFailure("begin a transaction");
    return false;
  }
  depth = 1;
  doomed = false;
  staged.clear();
  touchedAtBegin = touched.size();
  bool ok = false;
  try {
    ok = body();
  } catch (...) {
    endTransaction(false);
    throw;
  }
  ok = ok && !doomed && !sqlite3_get_autocommit(db);
  int commitError = SQLITE_OK;
  if (ok && !exec(db, "COMMIT")) {
    commitError = sqlite3_errcode(db);
    reportFailure("commit a transaction");
    ok = false;
  }
  endTransaction(ok);
  if (commitError != SQLITE_OK) sealFailedCommit(commitError);
  if (!ok || mode == Mode::Held) {
    staged.clear();
    return false;
  }
  if (mode == Mode::File) keepDurable();
  notify(std::exchange(staged, {}));
  return true;
}

void PreferenceStore::Impl::endTransaction(bool committed) {
  depth = 0;
  doomed = false;
  if (committed) return;
  staged.clear();
  if (!sqlite3_get_autocommit(conn->db.db)) exec(conn->db.db, "ROLLBACK");
  // Keys first touched by a rolled-back transaction are back to their base rows.
  while (touched.size() > touchedAtBegin) {
    base.erase(base.find(touched.back()));
    touched.pop_back();
  }
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file, StoreOptions options)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->options = std::move(options);
  if (!file.empty()) {
    impl_->openFile();
    // A file made or repaired on opening is kept as a write would be.
    if (impl_->mode == Impl::Mode::File && !impl_->options.readOnly) keepDurable();
    return;
  }
  SqlError error;
  impl_->conn = openMemory(error);
  if (!impl_->conn) logError("preference store: cannot create an in-memory store: " + error.message);
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::hasKey(std::string_view key) const {
  if (!impl_->conn) return false;
  Use use(impl_->conn->select.stmt);
  bindText(*use, 1, key);
  return sqlite3_step(*use) == SQLITE_ROW;
}

std::optional<PrefValue> PreferenceStore::get(std::string_view key) const {
  if (!impl_->conn) return std::nullopt;
  Connection& c = *impl_->conn;
  Use use(c.select.stmt);
  bindText(*use, 1, key);
  const int rc = sqlite3_step(*use);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE)
      logError("preference store: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(c.db.db));
    return std::nullopt;
  }
  std::optional<PrefValue> value = decodeRow(readRawRow(*use));
  if (!value) logWarn("preference \"" + std::string(key) + "\" has a damaged stored value; reading the default");
  return value;
}

std::vector<PrefRow> PreferenceStore::rows() const {
  std::vector<PrefRow> out;
  if (!impl_->conn) return out;
  Use use(impl_->conn->all.stmt);
  int rc;
  while ((rc = sqlite3_step(*use)) == SQLITE_ROW) {
    RawRow raw = readRawRow(*use);
    PrefRow row{raw.key, decodeRow(raw), std::nullopt};
    // Anything but NULL is a digest, however broken: only NULL means the row is unsigned.
    if (raw.digest.storage != SQLITE_NULL) row.digest.emplace(raw.digest.bytes.begin(), raw.digest.bytes.end());
    out.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE)
    logError(std::string("preference store: cannot read every row: ") + sqlite3_errmsg(impl_->conn->db.db));
  return out;
}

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
  std::string text = readAs(*this, key, std::string(defaultValue), "a text");
  if (text.size() <= kMaxTextValueBytes) return text;
  // No text the game writes comes near this; the row is left as it is.
  logWarn("preference \"" + std::string(key) + "\" holds " + std::to_string(text.size()) +
          " bytes of text, more than the 1 MiB a value may have; using the default");
  return std::string(defaultValue);
}

bool PreferenceStore::setInt(std::string_view key, int value) { return set(key, value); }
bool PreferenceStore::setFloat(std::string_view key, float value) { return set(key, value); }
bool PreferenceStore::setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

bool PreferenceStore::set(std::string_view key, const PrefValue& value) {
  return impl_->write({Op::Set, key, &value, {}});
}

bool PreferenceStore::setWithDigest(std::string_view key, const PrefValue& value,
                                    std::span<const unsigned char> digest) {
  return impl_->write({Op::Set, key, &value, digest});
}

std::optional<std::vector<unsigned char>> PreferenceStore::digest(std::string_view key) const {
  if (!impl_->conn) return std::nullopt;
  std::optional<RawRow> row = impl_->conn->row(key);
  if (!row || row->digest.storage != SQLITE_BLOB) return std::nullopt;
  return std::vector<unsigned char>(row->digest.bytes.begin(), row->digest.bytes.end());
}

bool PreferenceStore::deleteKey(std::string_view key) { return impl_->write({Op::Remove, key, nullptr, {}}); }

bool PreferenceStore::deleteAll() { return impl_->write({Op::RemoveAll, {}, nullptr, {}}); }

bool PreferenceStore::transaction(const std::function<bool()>& body) { return impl_->transaction(body); }

void PreferenceStore::setWriteListener(WriteListener listener) { impl_->listener = std::move(listener); }

const std::filesystem::path& PreferenceStore::file() const { return impl_->file; }

const StoreOutcome& PreferenceStore::openOutcome() const { return impl_->opened; }

StoreHealth PreferenceStore::health() const { return impl_->health; }

bool PreferenceStore::inMemory() const { return impl_->mode != Impl::Mode::File; }

}  // namespace engine
