// Fuzz target for Orv_tle_unkozai. Input layout: gravity code, count byte,
// then `count` entries of three doubles (mean motion, ecc, incl).
#include "fuzz_input.h"
#include "orv_tle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Fills the outputs before a call so that a write shows. It is only ever copied, so comparing it
// exactly with == and != is sound.
constexpr double k_sentinel = -7.25e77;

// An entry of -1 means the failure belongs to the whole call. The abort is what makes the fuzzer
// keep the input as a crash.
[[noreturn]] void fail(const char* what, int entry)
{
    std::fprintf(stderr, "fuzz_unkozai: %s (entry %d)\n", what, entry);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    orv_fuzz::Reader in(data, size);
    const int32_t gravity = in.code(orv_fuzz::k_gravity_codes);
    const int32_t count = orv_fuzz::bounded_count(in.byte());
    // A negative count still goes to the call as it is; only the arrays are sized as if it were 0.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;

    std::unique_ptr<double[]> mm(new double[n]), ecc(new double[n]), incl(new double[n]);
    for (std::size_t i = 0; i < n; ++i) {
        mm[i] = in.real();
        ecc[i] = in.real();
        incl[i] = in.real();
    }
    std::unique_ptr<double[]> sma(new double[n]), brouwer(new double[n]);
    for (std::size_t i = 0; i < n; ++i) sma[i] = brouwer[i] = k_sentinel;
    // Neither 0 nor -1, so a call that leaves the status unwritten fails the check below.
    int32_t status = 0x5a5a5a5a;
    Orv_tle_unkozai(mm.get(), ecc.get(), incl.get(), &gravity, &count, sma.get(), brouwer.get(),
                    &status);

    const bool valid = orv_fuzz::is_valid_gravity(gravity);
    if (status != (valid ? 0 : -1)) fail("status does not match the validity of the code", -1);
    if (!valid) {
        for (std::size_t i = 0; i < n; ++i)
            if (sma[i] != k_sentinel || brouwer[i] != k_sentinel) fail("output written with status -1", static_cast<int>(i));
        return 0;
    }
    // Entries are independent: each equals that entry converted alone.
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t one = 1;
        double a = k_sentinel, b = k_sentinel;
        int32_t s = 0x5a5a5a5a;
        Orv_tle_unkozai(&mm[i], &ecc[i], &incl[i], &gravity, &one, &a, &b, &s);
        // Bytes are compared, not values: a NaN matches a NaN of the same bits, which == would
        // refuse, and 0.0 differs from -0.0.
        if (s != 0 || std::memcmp(&a, &sma[i], sizeof a) != 0 || std::memcmp(&b, &brouwer[i], sizeof b) != 0)
            fail("an entry depends on the others", static_cast<int>(i));
    }
    return 0;
}
