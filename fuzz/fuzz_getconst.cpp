// Fuzz target for Orv_tle_getconst. Input layout: the gravity code.
#include "fuzz_input.h"
#include "orv_tle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void fail(const char* what, int32_t code)
{
    std::fprintf(stderr, "fuzz_getconst: %s (gravity code %d)\n", what, static_cast<int>(code));
    // Aborting, rather than returning, makes libFuzzer report the input as a crash and keep it.
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    orv_fuzz::Reader in(data, size);
    // Empty input reads as selector 0 and gives 72; selector 0x0A gives -1 (10 % 12 = 10), and
    // 0xF0 or above takes any 32-bit code from the next four bytes.
    const int32_t gravity = in.code(orv_fuzz::k_gravity_codes);

    // Five separate one-element outputs, so that a write beyond any is seen.
    constexpr double k_sentinel = -7.25e77;
    std::unique_ptr<double> out[5];
    for (auto& p : out) p.reset(new double(k_sentinel));
    // Neither 0 nor -1, so a call that leaves the status unset fails in both branches below.
    int32_t status = 0x5a5a5a5a;
    Orv_tle_getconst(&gravity, out[0].get(), out[1].get(), out[2].get(), out[3].get(), out[4].get(),
                     &status);

    // Radius, mu, J2, J3, J4 of the three models.
    const double wgs72[5] = {6378135.0, 398600800000000.0, 0.001082616, -2.53881e-06, -1.65597e-06};
    const double wgs84[5] = {6378137.0, 398600500000000.0, 0.00108262998905, -2.53215306e-06,
                             -1.61098761e-06};
    const double wgs72old[5] = {6378135.0, 398600799640000.0, 0.001082616, -2.53881e-06, -1.65597e-06};
    // Null stands for an invalid code, such as 73 or 722, and selects the refusal checks.
    const double* expected = gravity == 72 ? wgs72 : gravity == 84 ? wgs84 : gravity == 721 ? wgs72old : nullptr;
    if (expected == nullptr) {
        if (status != -1) fail("invalid code not answered with -1", gravity);
        for (auto& p : out)
            if (*p != k_sentinel) fail("output written with status -1", gravity);
        return 0;
    }
    if (status != 0) fail("valid code not answered with 0", gravity);
    // Exact comparison without tolerance: a constant one unit in the last place off fails, and so
    // does a NaN or an output still holding the sentinel.
    for (int k = 0; k < 5; ++k)
        if (*out[k] != expected[k]) fail("constant differs from its model", gravity);
    return 0;
}
