// Fuzz target for Orv_tle_sgp4: the input decides the codes, init_mode,
// count and every double (see fuzz_input.h); the arrays have exactly the
// length the call may touch, so AddressSanitizer reports any access beyond.
//
// Input layout: gravity code, mode code, init_mode, count byte; then the
// element sets (eight doubles each in argument order: epoch, ecc, incl,
// argp, raan, mean anomaly, mean motion, bstar; one set with init_mode 1,
// `count` sets otherwise); then `count` times.
#include "fuzz_input.h"
#include "orv_tle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using orv_fuzz::Reader;

constexpr double k_pi = 3.141592653589793;
constexpr double k_two_pi = 6.283185307179586;
constexpr double k_sentinel = -7.25e77;
constexpr int32_t k_status_sentinel = 0x5a5a5a5a;

[[noreturn]] void fail(const char* what, int point)
{
    std::fprintf(stderr, "fuzz_sgp4: %s (point %d)\n", what, point);
    std::abort();
}

bool same(const double* a, const double* b, std::size_t n)
{
    return std::memcmp(a, b, n * sizeof(double)) == 0;
}

bool all_finite(const double* a, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

bool all_nan(const double* a, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isnan(a[i])) return false;
    return true;
}

struct Elements {
    std::unique_ptr<double[]> v[8];  // epoch, ecc, incl, argp, raan, ma, mm, bstar
    explicit Elements(std::size_t n)
    {
        for (auto& a : v) a.reset(new double[n]);
    }
};

// The outputs of one call, each array exactly sized.
struct Outputs {
    std::size_t n;
    std::unique_ptr<double[]> pos, vel, el;
    std::unique_ptr<int32_t[]> ps;
    int32_t status = k_status_sentinel;
    explicit Outputs(std::size_t n_)
        : n(n_), pos(new double[3 * n_]), vel(new double[3 * n_]), el(new double[6 * n_]),
          ps(new int32_t[n_])
    {
        for (std::size_t i = 0; i < 3 * n; ++i) pos[i] = vel[i] = k_sentinel;
        for (std::size_t i = 0; i < 6 * n; ++i) el[i] = k_sentinel;
        for (std::size_t i = 0; i < n; ++i) ps[i] = k_status_sentinel;
    }
    bool untouched() const
    {
        for (std::size_t i = 0; i < 3 * n; ++i)
            if (pos[i] != k_sentinel || vel[i] != k_sentinel) return false;
        for (std::size_t i = 0; i < 6 * n; ++i)
            if (el[i] != k_sentinel) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (ps[i] != k_status_sentinel) return false;
        return true;
    }
};

void call(int32_t init_mode, const Elements& e, int32_t gravity, int32_t mode, const double* time,
          int32_t count, Outputs& out)
{
    Orv_tle_sgp4(&init_mode, e.v[0].get(), e.v[1].get(), e.v[2].get(), e.v[3].get(), e.v[4].get(),
                 e.v[5].get(), e.v[6].get(), e.v[7].get(), &gravity, &mode, time, &count,
                 out.pos.get(), out.vel.get(), out.el.get(), out.ps.get(), &out.status);
}

bool known_status(int32_t s)
{
    return s == 0 || s == 1 || s == 2 || s == 3 || s == 4 || s == 6 || s == -999;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const int32_t gravity = in.code(orv_fuzz::k_gravity_codes);
    const int32_t mode = in.code(orv_fuzz::k_mode_codes);
    const int32_t init_mode = in.code(orv_fuzz::k_init_modes);
    const int32_t count = orv_fuzz::bounded_count(in.byte());

    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t n_sets = init_mode == 1 ? (n > 0 ? 1 : 0) : n;
    Elements elements(n_sets);
    for (std::size_t i = 0; i < n_sets; ++i)
        for (auto& a : elements.v) a[i] = in.real();
    std::unique_ptr<double[]> time(new double[n]);
    for (std::size_t i = 0; i < n; ++i) time[i] = in.time();

    // Copies of the inputs, to show that they are only read.
    Elements elements_copy(n_sets);
    for (int k = 0; k < 8; ++k)
        if (n_sets > 0) std::memcpy(elements_copy.v[k].get(), elements.v[k].get(), n_sets * sizeof(double));
    std::unique_ptr<double[]> time_copy(new double[n]);
    if (n > 0) std::memcpy(time_copy.get(), time.get(), n * sizeof(double));

    Outputs out(n);
    call(init_mode, elements, gravity, mode, time.get(), count, out);

    for (int k = 0; k < 8; ++k)
        if (!same(elements.v[k].get(), elements_copy.v[k].get(), n_sets)) fail("element input written", -1);
    if (!same(time.get(), time_copy.get(), n)) fail("time input written", -1);

    const bool valid = orv_fuzz::is_valid_gravity(gravity) && (mode == 0 || mode == 1)
                    && (init_mode == 1 || init_mode == 2);
    if (out.status != 0 && out.status != -1) fail("status neither 0 nor -1", -1);
    if (out.status != (valid ? 0 : -1)) fail("status does not match the validity of the codes", -1);
    if (!valid || n == 0) {
        if (!out.untouched()) fail("an output written by a call that processes no point", -1);
        return 0;
    }

    const double radius = orv_fuzz::earth_radius_m(gravity);
    // What a failing point repeats: the latest vectors a propagation wrote
    // and the latest elements formed. Before any, quiet NaN (`*_initial`);
    // after a -999 point the vectors are not known (it may or may not have
    // produced its own).
    const double* last_pv_pos = nullptr;
    const double* last_pv_vel = nullptr;
    bool pv_known = true, pv_initial = true;
    const double* last_el = nullptr;
    bool el_initial = true;

    for (std::size_t i = 0; i < n; ++i) {
        const int p = static_cast<int>(i);
        const int32_t s = out.ps[i];
        const double* pos = &out.pos[3 * i];
        const double* vel = &out.vel[3 * i];
        const double* el = &out.el[6 * i];
        if (!known_status(s)) fail("unknown point status", p);

        // Inputs outside the domain have their own statuses; other inputs
        // that are not finite give -999 with NaN in every slot, and leave
        // what later points repeat as it was.
        const std::size_t set = init_mode == 1 ? 0 : i;
        const double mm = elements.v[6][set], ecc = elements.v[1][set];
        bool finite_in = std::isfinite(time[i]);
        for (auto& a : elements.v) finite_in = finite_in && std::isfinite(a[set]);
        const int32_t domain = !(mm > 0.0 && std::isfinite(mm)) ? 2
                             : !(ecc >= 0.0 && ecc < 1.0)        ? 1
                             : !finite_in                        ? -999
                                                                 : 0;
        if (domain != 0 && s != domain) fail("an input outside the domain without its status", p);
        if (domain == -999) {
            if (!(all_nan(pos, 3) && all_nan(vel, 3) && all_nan(el, 6)))
                fail("a point with inputs that are not finite has a number", p);
            continue;
        }
        if ((s == 0 || s == 6) && !(all_finite(pos, 3) && all_finite(vel, 3)))
            fail("a success or decay with a state that is not finite", p);

        if (s >= 1 && s <= 4 && pv_known) {
            if (pv_initial ? !(all_nan(pos, 3) && all_nan(vel, 3))
                           : !(same(pos, last_pv_pos, 3) && same(vel, last_pv_vel, 3)))
                fail("a failing point does not repeat the latest state", p);
        }
        if (s == -999) {
            if (el_initial ? !all_nan(el, 6) : !same(el, last_el, 6))
                fail("a -999 point does not repeat the latest elements", p);
        } else {
            last_el = el;
            el_initial = false;
        }
        if (s == 0 || s == 6) {
            last_pv_pos = pos;
            last_pv_vel = vel;
            pv_known = true;
            pv_initial = false;
        } else if (s == -999) {
            pv_known = false;
        }

        // Finite inputs and outputs: what a success must look like.
        const bool finite_out = all_finite(pos, 3) && all_finite(vel, 3) && all_finite(el, 6);
        // (A decayed point is not bounded the other way: a negative model
        // radius also counts as decayed and puts the position anywhere.)
        if (finite_in && finite_out && s == 0) {
            const double r = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
            if (r < radius * (1.0 - 1e-12)) fail("success below one Earth radius", p);
            if (!(el[0] > 0.0)) fail("semi-major axis not positive", p);
            if (!(el[1] >= 0.0 && el[1] <= 0.99)) fail("eccentricity outside [0, 0.99]", p);
            if (!(el[2] >= 0.0 && el[2] <= k_pi)) fail("inclination outside [0, pi]", p);
            if (!(el[3] > -k_two_pi && el[3] < k_two_pi)) fail("argument of perigee outside (-2pi, 2pi)", p);
            if (!(el[4] >= -k_pi && el[4] <= k_pi)) fail("node outside [-pi, pi]", p);
        }
    }

    // With init_mode 1 the record and the resonance integrator's cache carry
    // from point to point; each time propagated alone must give the same
    // outcome. Alone, a point with no state of its own converts the quiet
    // NaN vectors (which pass) and reports its error code; in the batch it
    // repeats earlier vectors, which may fail to convert (-999). A point
    // whose propagation wrote its vectors (alone 0, 6 or -999) must agree
    // bit for bit.
    if (init_mode == 1 && n > 1) {
        for (std::size_t i = 0; i < n; ++i) {
            Outputs alone(1);
            call(1, elements, gravity, mode, &time[i], 1, alone);
            const int p = static_cast<int>(i);
            const int32_t a = alone.ps[0];
            if (a >= 1 && a <= 4) {
                if (out.ps[i] != a && out.ps[i] != -999) fail("point status depends on the earlier points", p);
                continue;
            }
            if (out.ps[i] != a) fail("point status depends on the earlier points", p);
            if (!same(alone.pos.get(), &out.pos[3 * i], 3) || !same(alone.vel.get(), &out.vel[3 * i], 3))
                fail("state depends on the earlier points", p);
            if (a != -999 && !same(alone.el.get(), &out.el[6 * i], 6))
                fail("elements depend on the earlier points", p);
        }
    }
    return 0;
}
