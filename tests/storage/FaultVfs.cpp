/*
 * Passes SQLite's file calls on to the default VFS and lets one process-wide plan turn writes,
 * syncs or reads into errors on the way. vfsOpen builds the real file behind a small header and
 * picks a method table for it, so later calls on that file come through the wrappers here. The
 * write, sync and read wrappers consult the plan under a mutex on each call, so arming and
 * disarming act at once on files already open. The VFS must be registered before a store opens
 * with it; asking for its name or arming does that.
 */
#include "tests/storage/FaultVfs.h"

#include <mutex>

namespace storage_test {
namespace {

// Shared by all files opened through this VFS, so calls on the database and its WAL are numbered
// in one sequence.
struct State {
  std::mutex mutex;
  FaultPlan plan;
  bool armed = false;
  int calls = 0;
  int failures = 0;
};

State& state() {
  static State s;
  return s;
}

// The default VFS as it was before ours was registered: ours may be made the default later
// (tests of whole game runs), and must never hand calls to itself.
sqlite3_vfs* real() {
  // Null asks SQLite for its current default. Keeping the first answer freezes it, so the first
  // call must come before any registration that makes ours the default.
  static sqlite3_vfs* const before = sqlite3_vfs_find(nullptr);
  return before;
}

// The wrapped file follows our header in the same allocation (szOsFile covers both).
struct FaultFile {
  // Must stay first: SQLite holds a pointer to this member, and innerOf casts it back to the whole
  // struct.
  sqlite3_file base;
  sqlite3_file* inner;
};

sqlite3_file* innerOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->inner; }

// 0 to go ahead, else the error this call returns.
int nextFault(bool sync) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.armed) return 0;
  // A call of the kind the plan leaves out neither advances the count nor fails, even under a
  // sticky plan.
  if ((s.plan.count == FaultPlan::Count::Writes && sync) || (s.plan.count == FaultPlan::Count::Syncs && !sync))
    return 0;
  ++s.calls;
  // With failAt 3, a plain plan fails call 3 alone and a sticky one fails 3, 4, 5 and on. The test
  // for failAt > 0 keeps a sticky plan with failAt 0 from failing everything.
  const bool fails = s.plan.failAt > 0 && (s.calls == s.plan.failAt || (s.plan.sticky && s.calls > s.plan.failAt));
  if (!fails) return 0;
  ++s.failures;
  return sync ? s.plan.syncError : s.plan.writeError;
}

// Reads stand outside the count: failReads fails each one while armed, whatever failAt says, and
// leaves calls() as it was.
bool readsFail() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.armed && s.plan.failReads;
}

bool realSync() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return !s.armed || s.plan.realSync;
}

int xClose(sqlite3_file* f) { return innerOf(f)->pMethods->xClose(innerOf(f)); }
int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  if (readsFail()) return SQLITE_IOERR_READ;
  return innerOf(f)->pMethods->xRead(innerOf(f), buf, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  // Decided before the real write, so a failed call leaves none of its bytes in the file.
  if (int rc = nextFault(false)) return rc;
  return innerOf(f)->pMethods->xWrite(innerOf(f), buf, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return innerOf(f)->pMethods->xTruncate(innerOf(f), size); }
int xSync(sqlite3_file* f, int flags) {
  // Asked before realSync(), so a sync that is going to be skipped is still counted and can still
  // fail.
  if (int rc = nextFault(true)) return rc;
  if (!realSync()) return SQLITE_OK;
  return innerOf(f)->pMethods->xSync(innerOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return innerOf(f)->pMethods->xFileSize(innerOf(f), size); }
int xLock(sqlite3_file* f, int level) { return innerOf(f)->pMethods->xLock(innerOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return innerOf(f)->pMethods->xUnlock(innerOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return innerOf(f)->pMethods->xCheckReservedLock(innerOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return innerOf(f)->pMethods->xFileControl(innerOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return innerOf(f)->pMethods->xSectorSize(innerOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return innerOf(f)->pMethods->xDeviceCharacteristics(innerOf(f)); }
// The WAL index and its locks are the real file's, so connections through this VFS and through the
// default one see each other.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return innerOf(f)->pMethods->xShmMap(innerOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return innerOf(f)->pMethods->xShmLock(innerOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { innerOf(f)->pMethods->xShmBarrier(innerOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return innerOf(f)->pMethods->xShmUnmap(innerOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return innerOf(f)->pMethods->xFetch(innerOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return innerOf(f)->pMethods->xUnfetch(innerOf(f), offset, p);
}

// Version 3 when the real file offers shared memory and memory maps, else its own version,
// so SQLite never calls a method the real file lacks.
sqlite3_io_methods methodsFor(int version) {
  // Zeroed first, so methods beyond the given version stay null.
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = xClose;
  m.xRead = xRead;
  m.xWrite = xWrite;
  m.xTruncate = xTruncate;
  m.xSync = xSync;
  m.xFileSize = xFileSize;
  m.xLock = xLock;
  m.xUnlock = xUnlock;
  m.xCheckReservedLock = xCheckReservedLock;
  m.xFileControl = xFileControl;
  m.xSectorSize = xSectorSize;
  m.xDeviceCharacteristics = xDeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = xShmMap;
    m.xShmLock = xShmLock;
    m.xShmBarrier = xShmBarrier;
    m.xShmUnmap = xShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = xFetch;
    m.xUnfetch = xUnfetch;
  }
  return m;
}

// The index is the version less one. Open files point into this table, so it has to outlive them.
const sqlite3_io_methods kMethods[] = {methodsFor(1), methodsFor(2), methodsFor(3)};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
  // open has succeeded.
  f->base.pMethods = nullptr;
  // The first byte after the header, where the real VFS finds its own szOsFile bytes.
  f->inner = reinterpret_cast<sqlite3_file*>(f + 1);
  const int rc = real()->xOpen(real(), name, f->inner, flags, outFlags);
  if (rc != SQLITE_OK || !f->inner->pMethods) return rc;
  const int version = f->inner->pMethods->iVersion;
  // Version 1 picks entry 0, version 2 entry 1, and version 3 or later entry 2.
  f->base.pMethods = &kMethods[version >= 3 ? 2 : version >= 2 ? 1 : 0];
  return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) { return real()->xDelete(real(), name, syncDir); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real()->xAccess(real(), name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real()->xFullPathname(real(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return real()->xDlOpen(real(), name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { real()->xDlError(real(), size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return real()->xDlSym(real(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { real()->xDlClose(real(), handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return real()->xRandomness(real(), size, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return real()->xSleep(real(), micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return real()->xCurrentTime(real(), out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return real()->xGetLastError(real(), size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real()->xCurrentTimeInt64(real(), out); }

sqlite3_vfs* faultVfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v{};
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(FaultFile)) + real()->szOsFile;
    v.mxPathname = real()->mxPathname;
    v.zName = "vx-fault";
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xDlOpen = vfsDlOpen;
    v.xDlError = vfsDlError;
    v.xDlSym = vfsDlSym;
    v.xDlClose = vfsDlClose;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsGetLastError;
    v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    return v;
  }();
  return &vfs;
}

}  // namespace

const char* FaultVfs::name() {
  static const char* registered = [] {
    real();  // remembered before ours exists
    sqlite3_vfs* v = faultVfs();
    // SQLite keeps the pointer: the static itself is registered, never a copy.
    sqlite3_vfs_register(v, 0);
    return v->zName;
  }();
  return registered;
}

void FaultVfs::arm(const FaultPlan& plan) {
  // Registers the VFS, so arming may come before anyone has asked for the name.
  name();
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.plan = plan;
  s.armed = true;
  // Each session numbers its calls from 1 again, so failAt = n hits the same point when the same
  // script is repeated.
  s.calls = 0;
  s.failures = 0;
}

void FaultVfs::disarm() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Only the flag changes: calls() and failures() still answer for the session just ended, which
  // is how a dry run's count is read.
  s.armed = false;
}

int FaultVfs::calls() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.calls;
}

int FaultVfs::failures() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.failures;
}

}  // namespace storage_test
