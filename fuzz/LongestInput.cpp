#include <cstddef>
#include <cstdint>
#include <cstdio>

// Every target is linked with --wrap=LLVMFuzzerTestOneInput, so libFuzzer
// calls the target through this record of the longest input it ran, said at
// the end of a run that ends normally: "longest input run: N bytes". Neither
// libFuzzer's status lines (their "lim" is the length a mutation may reach)
// nor the corpus (which keeps only inputs that found something new, and
// replaces them by shorter ones) tell what the target was given.
extern "C" int __real_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct TLongestInput {
    bool Ran = false;
    std::size_t Size = 0;

    ~TLongestInput() {
        if (Ran) std::fprintf(stderr, "longest input run: %zu bytes\n", Size);
    }
} longestInput;

}  // namespace

// Left out of the coverage the fuzzer steers by: a longer input is no new
// behaviour of the target.
extern "C" __attribute__((no_sanitize("coverage"))) int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                                                                    std::size_t size) {
    longestInput.Ran = true;
    if (size > longestInput.Size) longestInput.Size = size;
    return __real_LLVMFuzzerTestOneInput(data, size);
}
