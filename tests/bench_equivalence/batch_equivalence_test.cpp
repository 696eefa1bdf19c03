// Orv_tle_sgp4 against the straightforward path: per point, sgp4_init when
// the init mode asks for it, sgp4_propagate, state_to_elements, and the
// buffers that a failing point repeats. Both run on this machine in this
// program, so every output is compared bit for bit: positions, velocities,
// elements and statuses, resonant records and failing points included; a
// NaN output must be the one quiet NaN the batch gives for every NaN.
#include "api/state_to_elements.h"
#include "core/gravity.h"
#include "core/sgp4.h"
#include "orv_tle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double k_two_pi = 6.283185307179586;
constexpr double k_rev_per_day = k_two_pi / 86400.0;
const double k_nan = std::numeric_limits<double>::quiet_NaN();
const double k_inf = std::numeric_limits<double>::infinity();

struct ElementSet {
    double epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar;
};

struct Batch {
    int32_t init_mode = 1;
    int32_t gravity_code = 72;
    int32_t mode_code = 1;
    std::vector<ElementSet> sets;  // one per point with init_mode 2, else one
    std::vector<double> time;      // s
};

struct Outputs {
    std::vector<double> pos, vel, elements;
    std::vector<int32_t> point_status;
    int32_t status = 0;
};

// Element sets of every path: near-earth with full and simplified drag,
// deep space with the direct and the low-inclination periodics, both
// resonances, and sets that fail in initialisation or propagation.
const ElementSet k_near_full = {26600.25, 0.0012, 0.9, 1.2, 2.1, 0.5, 15.2 * k_rev_per_day, 2.5e-5};
const ElementSet k_near_low = {26600.25, 0.002, 1.5, 0.3, 4.0, 2.5, 16.2 * k_rev_per_day, 1.0e-4};
const ElementSet k_near_circular = {21000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 14.0 * k_rev_per_day, 0.0};
const ElementSet k_deep = {26600.25, 0.01, 0.96, 0.7, 1.3, 3.0, 2.0056 * k_rev_per_day, 1.0e-5};
const ElementSet k_deep_low_incl = {19000.5, 0.05, 0.1, 5.0, 6.1, 1.0, 3.1 * k_rev_per_day, 1.0e-5};
const ElementSet k_one_day = {26600.25, 0.0003, 0.03, 4.0, 1.5, 0.9, 1.00273 * k_rev_per_day, 1.0e-6};
const ElementSet k_half_day = {26600.25, 0.72, 1.1065, 4.71, 3.3, 0.2, 2.0063 * k_rev_per_day, 1.0e-5};
const ElementSet k_hyperbolic = {26600.25, 1.5, 0.9, 1.2, 2.1, 0.5, 15.2 * k_rev_per_day, 2.5e-5};
const ElementSet k_decaying = {26600.25, 0.0005, 0.9, 1.2, 2.1, 0.5, 16.0 * k_rev_per_day, 0.01};
const ElementSet k_nearly_unit_ecc = {26600.25, 0.9999, 0.5, 0.0, 0.0, 0.0, 0.5 * k_rev_per_day, 0.0};
const ElementSet k_deep_ecc_overflow = {26600.25, 0.99995, 1.0, 1.0, 0.0, 0.0, 0.3 * k_rev_per_day, 0.0};
const ElementSet k_deep_circular = {26600.25, 0.0, 0.5, 0.0, 0.0, 0.0, 1.5 * k_rev_per_day, 0.0};
const ElementSet k_near_parabolic = {26600.25, 0.995, 0.9, 1.2, 2.1, 0.5, 0.3 * k_rev_per_day, 0.0};
const ElementSet k_zero_motion = {26600.25, 0.01, 0.9, 1.2, 2.1, 0.5, 0.0, 0.0};
const ElementSet k_negative_motion = {26600.25, 0.01, 0.9, 1.2, 2.1, 0.5, -15.0 * k_rev_per_day, 0.0};

// The batch returns every NaN as the positive quiet NaN.
double canonical(double x)
{
    return std::isnan(x) ? k_nan : x;
}

bool finite(double x) { return std::isfinite(x); }

// The status of inputs outside the model's domain, before any propagation:
// 2 for a mean motion that is not positive and finite, 1 for a mean
// eccentricity outside [0, 1), -999 for any other input or time not finite.
int32_t domain_status(const ElementSet& e, double time)
{
    if (!(e.mean_motion > 0.0 && finite(e.mean_motion))) return 2;
    if (!(e.ecc >= 0.0 && e.ecc < 1.0)) return 1;
    const bool inputs_finite = finite(e.epoch) && finite(e.incl) && finite(e.argp) &&
                               finite(e.raan) && finite(e.mean_anomaly) && finite(e.bstar) &&
                               finite(time);
    return inputs_finite ? 0 : -999;
}

// The straightforward path of the batch, one point after the other. A point
// outside the domain is not propagated: in mean motion or eccentricity it
// repeats the buffers as a failing propagation does, with its own status;
// otherwise its slots are NaN and the buffers stay. A success or decay
// whose state is not finite is -999, and forms no elements.
Outputs reference(const Batch& b)
{
    const int32_t count = static_cast<int32_t>(b.time.size());
    Outputs out;
    out.pos.assign(3 * count, -7.0);
    out.vel.assign(3 * count, -7.0);
    out.elements.assign(6 * count, -7.0);
    out.point_status.assign(count, -7);
    const GravityModel model = b.gravity_code == 72 ? wgs72 : b.gravity_code == 84 ? wgs84 : wgs72old;
    const OperationMode mode = b.mode_code == 0 ? 'a' : 'i';
    const double mu = gravity_model_constants(model).mu;

    // The batch's buffers before any point writes them: quiet NaNs.
    SatelliteRecord rec;
    double r[3] = {k_nan, k_nan, k_nan};
    double v[3] = {k_nan, k_nan, k_nan};
    OsculatingElements osc{k_nan, k_nan, k_nan, k_nan, k_nan, k_nan};
    for (int32_t i = 0; i < count; ++i) {
        const ElementSet& e = b.sets[b.init_mode == 2 ? i : 0];
        if (b.init_mode == 2 || i == 0) {
            sgp4_init(model, mode, 1, e.epoch + 1.0, e.bstar, e.ecc, e.argp, e.incl,
                      e.mean_anomaly, e.mean_motion * 60.0, e.raan, rec);
        }
        const int32_t domain = domain_status(e, b.time[i]);
        if (domain == -999) {
            std::fill(&out.pos[3 * i], &out.pos[3 * i + 3], k_nan);
            std::fill(&out.vel[3 * i], &out.vel[3 * i + 3], k_nan);
            std::fill(&out.elements[6 * i], &out.elements[6 * i + 6], k_nan);
            out.point_status[i] = -999;
            continue;
        }
        int32_t error = domain;
        if (domain == 0) {
            sgp4_propagate(model, rec, b.time[i] / 60.0, r, v);
            error = rec.error;
        }
        OsculatingElements formed;
        const int converted = state_to_elements(r, v, mu, formed);
        bool state_finite = true;
        for (int j = 0; j < 3; ++j) {
            out.pos[3 * i + j] = canonical(r[j] * 1000.0);
            out.vel[3 * i + j] = canonical(v[j] * 1000.0);
            state_finite = state_finite && finite(r[j]) && finite(v[j]);
        }
        if (converted == 0 && state_finite) osc = formed;
        const double el[6] = {osc.sma * 1000.0, osc.ecc, osc.incl, osc.argp, osc.raan,
                              osc.mean_anomaly};
        for (int j = 0; j < 6; ++j) out.elements[6 * i + j] = canonical(el[j]);
        const bool stateless = (error == 0 || error == 6) && !state_finite;
        out.point_status[i] = domain != 0 ? domain : converted == -1 || stateless ? -999 : error;
    }
    return out;
}

// The element sets as the eight input arrays of the batch.
struct ElementColumns {
    std::vector<double> epoch, ecc, incl, argp, raan, ma, mm, bstar;

    explicit ElementColumns(const std::vector<ElementSet>& sets)
    {
        for (const ElementSet& e : sets) {
            epoch.push_back(e.epoch);
            ecc.push_back(e.ecc);
            incl.push_back(e.incl);
            argp.push_back(e.argp);
            raan.push_back(e.raan);
            ma.push_back(e.mean_anomaly);
            mm.push_back(e.mean_motion);
            bstar.push_back(e.bstar);
        }
    }
};

Outputs batch(const Batch& b)
{
    const int32_t count = static_cast<int32_t>(b.time.size());
    const ElementColumns c(b.sets);
    Outputs out;
    out.pos.assign(3 * count, -7.0);
    out.vel.assign(3 * count, -7.0);
    out.elements.assign(6 * count, -7.0);
    out.point_status.assign(count, -7);
    out.status = 99;
    Orv_tle_sgp4(&b.init_mode, c.epoch.data(), c.ecc.data(), c.incl.data(), c.argp.data(),
                 c.raan.data(), c.ma.data(), c.mm.data(), c.bstar.data(), &b.gravity_code, &b.mode_code,
                 b.time.data(), &count, out.pos.data(), out.vel.data(), out.elements.data(),
                 out.point_status.data(), &out.status);
    return out;
}

// Equal in every bit, the sign and payload of a NaN included.
bool identical(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Index of the first double that differs, or -1.
long first_difference(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!identical(a[i], b[i])) return static_cast<long>(i);
    }
    return -1;
}

void expect_identical(const Batch& b, std::set<int32_t>* seen = nullptr)
{
    const Outputs want = reference(b);
    const Outputs got = batch(b);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(first_difference(got.pos, want.pos), -1) << "pos";
    EXPECT_EQ(first_difference(got.vel, want.vel), -1) << "vel";
    EXPECT_EQ(first_difference(got.elements, want.elements), -1) << "elements";
    EXPECT_EQ(got.point_status, want.point_status);
    if (seen) seen->insert(want.point_status.begin(), want.point_status.end());
}

// Small deterministic generator, so that a failure can be replayed.
struct Lcg {
    uint64_t state;
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

std::vector<double> ordered_times(int count, double span_s)
{
    std::vector<double> t;
    for (int i = 0; i < count; ++i) t.push_back(span_s * i / count);
    return t;
}

// Times that jump about: backwards, across epoch, repeated, and the
// non-finite and very large values.
std::vector<double> scattered_times(int count, double span_s, uint64_t seed)
{
    Lcg g{seed};
    std::vector<double> t;
    for (int i = 0; i < count; ++i) t.push_back((2.0 * g.next() - 1.0) * span_s);
    if (count > 8) {
        t[1] = 0.0;
        t[2] = t[1];
        t[3] = k_nan;
        t[4] = k_inf;
        t[5] = -k_inf;
        t[6] = 3.0e8;
        t[7] = -43200.0;
    }
    return t;
}

struct Case {
    const char* name;
    ElementSet set;
    int32_t gravity_code;
    int32_t mode_code;
    double span_days;
};

const Case k_cases[] = {
    {"near_full_drag", k_near_full, 72, 1, 3.0},
    {"near_low_perigee", k_near_low, 84, 0, 1.0},
    {"near_circular_equatorial", k_near_circular, 721, 1, 2.0},
    {"deep_direct_periodics", k_deep, 72, 1, 30.0},
    {"deep_low_inclination_legacy", k_deep_low_incl, 72, 0, 30.0},
    {"deep_low_inclination_improved", k_deep_low_incl, 84, 1, 30.0},
    {"one_day_resonance", k_one_day, 72, 1, 60.0},
    {"half_day_resonance", k_half_day, 721, 0, 60.0},
    {"hyperbolic", k_hyperbolic, 72, 1, 1.0},
    {"decaying", k_decaying, 72, 1, 20.0},
    {"deep_circular", k_deep_circular, 72, 1, 30.0},
    {"near_parabolic", k_near_parabolic, 84, 1, 10.0},
    {"nearly_unit_eccentricity", k_nearly_unit_ecc, 72, 1, 30.0},
    {"deep_eccentricity_overflow", k_deep_ecc_overflow, 72, 0, 30.0},
    {"zero_mean_motion", k_zero_motion, 72, 1, 1.0},
    {"negative_mean_motion", k_negative_motion, 72, 1, 1.0},
};

class OneSet : public ::testing::TestWithParam<Case> {};

// init_mode 1: one record for the whole batch, ordered grids (the cached
// integrator state carries on) and scattered times (it restarts), with
// counts that leave an odd point over when points go in groups.
TEST_P(OneSet, InitOnceMatchesThePointByPointPath)
{
    const Case& c = GetParam();
    for (const int count : {1, 2, 3, 7, 64, 301}) {
        Batch b;
        b.init_mode = 1;
        b.gravity_code = c.gravity_code;
        b.mode_code = c.mode_code;
        b.sets = {c.set};
        b.time = ordered_times(count, c.span_days * 86400.0);
        SCOPED_TRACE(std::string("ordered, count ") + std::to_string(count));
        expect_identical(b);
        b.time = scattered_times(count, c.span_days * 86400.0, 17 + count);
        SCOPED_TRACE("scattered");
        expect_identical(b);
    }
}

// init_mode 2 with the same set at every point, broken by sets that differ
// from their neighbours in one element by a part in ten million (1e-7 for a
// zero), each element in turn: enough to show in the outputs.
TEST_P(OneSet, InitEveryPointMatchesThePointByPointPath)
{
    const Case& c = GetParam();
    Batch b;
    b.init_mode = 2;
    b.gravity_code = c.gravity_code;
    b.mode_code = c.mode_code;
    const int count = 53;
    b.time = scattered_times(count, c.span_days * 86400.0, 5);
    for (int i = 0; i < count; ++i) {
        ElementSet e = c.set;
        double* const element[8] = {&e.epoch, &e.ecc, &e.incl, &e.argp, &e.raan,
                                    &e.mean_anomaly, &e.mean_motion, &e.bstar};
        if (i % 6 == 5) {
            double& x = *element[(i / 6) % 8];
            x = x == 0.0 ? 1.0e-7 : x * (1.0 + 1.0e-7);
        }
        b.sets.push_back(e);
    }
    expect_identical(b);
}

INSTANTIATE_TEST_SUITE_P(Paths, OneSet, ::testing::ValuesIn(k_cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// init_mode 2 with the element sets of every path mixed at random, some in
// runs, and scattered times: every status the batch can report occurs, and
// every output matches.
TEST(MixedSets, EveryPathAndStatusMatchesThePointByPointPath)
{
    Lcg g{2024};
    std::set<int32_t> seen;
    for (const int32_t gravity_code : {72, 84, 721}) {
        for (const int32_t mode_code : {0, 1}) {
            Batch b;
            b.init_mode = 2;
            b.gravity_code = gravity_code;
            b.mode_code = mode_code;
            const int count = 600;
            b.time = scattered_times(count, 40.0 * 86400.0, 99 + gravity_code + mode_code);
            while (static_cast<int>(b.sets.size()) < count) {
                const Case& c = k_cases[static_cast<int>(g.next() * std::size(k_cases))];
                const int run = 1 + static_cast<int>(g.next() * 4.0);
                for (int k = 0; k < run && static_cast<int>(b.sets.size()) < count; ++k) {
                    b.sets.push_back(c.set);
                }
            }
            SCOPED_TRACE("gravity " + std::to_string(gravity_code) + ", mode " +
                         std::to_string(mode_code));
            expect_identical(b, &seen);
        }
    }
    for (const int32_t status : {0, 1, 2, 3, 4, 6, -999}) {
        EXPECT_EQ(seen.count(status), 1u) << "no point with status " << status;
    }
}

// A count that lives in an output array is read again before every point,
// so the batch stops where the written statuses say; here the count sits
// in point_status[1], which point 1 overwrites with its status 0.
TEST(AliasedCount, CountInsideTheStatusArrayEndsTheBatchLikeThePointByPointPath)
{
    for (const int32_t init_mode : {1, 2}) {
        const int n = 6;
        std::vector<double> t = ordered_times(n, 86400.0);
        std::vector<ElementSet> sets(init_mode == 2 ? n : 1, k_near_full);
        const ElementColumns c(sets);
        std::vector<double> pos(3 * n, -7.0), vel(3 * n, -7.0), el(6 * n, -7.0);
        std::vector<int32_t> point_status(n, -7);
        point_status[1] = n;
        const int32_t gravity_code = 72, mode_code = 1;
        int32_t status = 99;
        Orv_tle_sgp4(&init_mode, c.epoch.data(), c.ecc.data(), c.incl.data(), c.argp.data(),
                     c.raan.data(), c.ma.data(), c.mm.data(), c.bstar.data(), &gravity_code, &mode_code, t.data(),
                     &point_status[1], pos.data(), vel.data(), el.data(), point_status.data(),
                     &status);

        Batch two;
        two.init_mode = init_mode;
        two.sets = {sets.begin(), sets.begin() + (init_mode == 2 ? 2 : 1)};
        two.time = {t[0], t[1]};
        const Outputs want = reference(two);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(point_status[0], want.point_status[0]);
        EXPECT_EQ(point_status[1], want.point_status[1]);
        for (int j = 0; j < 6; ++j) EXPECT_TRUE(identical(pos[j], want.pos[j])) << j;
        for (int j = 0; j < 12; ++j) EXPECT_TRUE(identical(el[j], want.elements[j])) << j;
        EXPECT_EQ(pos[6], -7.0) << "point 2 was written";
        EXPECT_EQ(point_status[2], -7);
    }
}

}  // namespace
