#pragma once
// A SQLite VFS for tests that hands everything to the default one and fails on request: the
// Nth write-or-sync call (a failing disk), every such call from the Nth on (a full disk), or
// every read (a disk that cannot be read). Pass FaultVfs::name() as StoreOptions::vfs.

#include <sqlite3.h>

namespace storage_test {

struct FaultPlan {
  enum class Count { WritesAndSyncs, Writes, Syncs };
  int failAt = 0;       // 1-based among the calls counted; 0: none fails
  bool sticky = false;  // every call from failAt on fails too
  int writeError = SQLITE_IOERR_WRITE;
  int syncError = SQLITE_IOERR_FSYNC;
  bool failReads = false;
  Count count = Count::WritesAndSyncs;
  // Syncs reach the disk only when asked: these tests are about errors, not power loss, and
  // thousands of real syncs would make them slow.
  bool realSync = false;
};

class FaultVfs {
 public:
  static const char* name();               // registers the VFS on first use
  static void arm(const FaultPlan& plan);  // and restarts the count
  static void disarm();
  static int calls();     // calls counted since arm()
  static int failures();  // of which failed
};

// Armed for one scope.
class ArmedFaults {
 public:
  explicit ArmedFaults(const FaultPlan& plan) { FaultVfs::arm(plan); }
  ~ArmedFaults() { FaultVfs::disarm(); }
  ArmedFaults(const ArmedFaults&) = delete;
  ArmedFaults& operator=(const ArmedFaults&) = delete;
};

}  // namespace storage_test
