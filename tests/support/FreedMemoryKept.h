#pragma once

#include <malloc.h>

namespace qv8::test {

// Keeps the memory the process frees for its next allocations while it
// lives, rather than giving it back to the system. A test that reads
// thousands of files of a few hundred kilobytes one after the other would
// otherwise have the allocator return the megabytes of each read and fault
// them in again for the next one: a million page faults, which take longer
// than the reading itself where faults are dear (a virtual machine). At the
// end the thresholds are set back to the allocator's starting values; glibc
// no longer raises them by itself for the rest of the process, which only
// tells on how later tests of the same program use memory, not on what they
// check.
class TFreedMemoryKept {
public:
    TFreedMemoryKept() {
        mallopt(M_MMAP_THRESHOLD, kKeptBytes);
        mallopt(M_TRIM_THRESHOLD, 2 * kKeptBytes);
    }
    ~TFreedMemoryKept() {
        mallopt(M_MMAP_THRESHOLD, kDefaultThresholdBytes);
        mallopt(M_TRIM_THRESHOLD, kDefaultThresholdBytes);
    }
    TFreedMemoryKept(const TFreedMemoryKept&) = delete;
    TFreedMemoryKept& operator=(const TFreedMemoryKept&) = delete;

private:
    static constexpr int kKeptBytes = 32 << 20;
    static constexpr int kDefaultThresholdBytes = 128 << 10;
};

}  // namespace qv8::test
