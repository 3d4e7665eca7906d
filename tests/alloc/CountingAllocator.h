#pragma once
// Counts the heap allocations made through operator new between start and stop, on every
// thread. Linked into a test program, it replaces that program's operator new.

namespace vx::testing {

void startCountingAllocations();
long stopCountingAllocations();

}  // namespace vx::testing
