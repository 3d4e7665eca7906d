#pragma once
// How a preference store found its file, for the one native alert the game shows the
// player about it. The store never shows anything itself; it logs one line and goes on.

#include <string>

namespace engine {

enum class StoreHealth {
  // The file is in use and every acknowledged write is on disk.
  Ok,
  // SQLite reported the file as damaged: it was moved aside as "<file>.corrupt-<n>" and
  // the rows that could still be read were carried into a fresh file. Writes reach the disk.
  Repaired,
  // The file was read but cannot be written now (read-only folder or file, locked by another
  // program, disk full). Writes are held for this run and reported as failed; a later write
  // tries the file again (at most once per retry interval) and, once it can be written,
  // saves the held changes and the store is Ok again. The file is never moved.
  ReadOnly,
  // The file could not be read (I/O error, cannot be opened, an unknown layout, locked even
  // for readers): it is left exactly as it was and this run keeps its preferences in
  // memory, starting from defaults. Writes are reported as failed. The next start that no
  // longer meets the fault finds everything that was stored.
  InMemory,
};

struct StoreOutcome {
  StoreHealth health = StoreHealth::Ok;
  // One line for logs and bug reports (empty when Ok): what went wrong and what was done.
  std::string reason;
};

inline const char* storeHealthName(StoreHealth health) {
  switch (health) {
    case StoreHealth::Ok: return "Ok";
    case StoreHealth::Repaired: return "Repaired";
    case StoreHealth::ReadOnly: return "ReadOnly";
    case StoreHealth::InMemory: return "InMemory";
  }
  return "Ok";
}

}  // namespace engine
