#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define QV8_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV8_ADDRESS_SANITIZED 1
#endif
#endif

namespace qv8::test {

// Caps the process's address space a little above what it uses, so that a
// large allocation fails as it does when the system has no memory left.
// (The address sanitizer reserves more address space than any cap leaves:
// tests skip under it, see QV8_ADDRESS_SANITIZED.)
class TAddressSpaceCap {
public:
    explicit TAddressSpaceCap(long headroomBytes) {
        getrlimit(RLIMIT_AS, &FSaved);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        rlimit capped = FSaved;
        capped.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + headroomBytes);
        FCapped = pages > 0 && setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~TAddressSpaceCap() { setrlimit(RLIMIT_AS, &FSaved); }
    TAddressSpaceCap(const TAddressSpaceCap&) = delete;
    TAddressSpaceCap& operator=(const TAddressSpaceCap&) = delete;
    bool Capped() const { return FCapped; }

private:
    rlimit FSaved{};
    bool FCapped = false;
};

}  // namespace qv8::test
