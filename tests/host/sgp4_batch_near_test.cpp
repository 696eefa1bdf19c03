// Orv_tle_sgp4 through the loaded library, near-earth element sets: code
// validation, counts, the two init modes, per-point statuses and what the
// slots of failing points hold, and the physics of the returned states.
#include "bits.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

namespace {

constexpr double k_two_pi = 6.283185307179586;
constexpr double k_sentinel = -98765.4321;
constexpr int32_t k_status_sentinel = 12345;

const OrvLibrary& lib()
{
    const OrvLibrary& l = orv_library();
    EXPECT_NE(l.handle, nullptr) << "cannot load " << ORV_TLE_LIBRARY_PATH;
    EXPECT_NE(l.sgp4, nullptr);
    return l;
}

struct Elements {
    double epoch, ecc, incl, argp, raan, ma, n, bstar;
};

// A low orbit of about 15 revolutions a day.
constexpr Elements k_leo{20000.5, 0.001, 0.9, 1.0, 2.0, 0.5, 0.0011, 1.0e-4};

// Inputs and outputs of one call; outputs are filled with sentinels with one
// spare point at the end, to see what a call writes.
struct Batch {
    std::vector<double> epoch, ecc, incl, argp, raan, ma, n, bstar, time;
    int32_t init_mode = 2, gravity = 72, mode = 1;
    std::vector<double> pos, vel, el;
    std::vector<int32_t> ps;
    int32_t status = k_status_sentinel;

    void add(const Elements& e, double t)
    {
        epoch.push_back(e.epoch);
        ecc.push_back(e.ecc);
        incl.push_back(e.incl);
        argp.push_back(e.argp);
        raan.push_back(e.raan);
        ma.push_back(e.ma);
        n.push_back(e.n);
        bstar.push_back(e.bstar);
        time.push_back(t);
    }

    void run(int32_t count)
    {
        const size_t slots = time.size() + 1;
        pos.assign(3 * slots, k_sentinel);
        vel.assign(3 * slots, k_sentinel);
        el.assign(6 * slots, k_sentinel);
        ps.assign(slots, k_status_sentinel);
        lib().sgp4(&init_mode, epoch.data(), ecc.data(), incl.data(), argp.data(),
                   raan.data(), ma.data(), n.data(), bstar.data(), &gravity, &mode,
                   time.data(), &count, pos.data(), vel.data(), el.data(), ps.data(),
                   &status);
    }
    void run() { run(static_cast<int32_t>(time.size())); }

    double r(size_t i) const
    {
        return std::sqrt(pos[3 * i] * pos[3 * i] + pos[3 * i + 1] * pos[3 * i + 1]
                         + pos[3 * i + 2] * pos[3 * i + 2]);
    }
    double v(size_t i) const
    {
        return std::sqrt(vel[3 * i] * vel[3 * i] + vel[3 * i + 1] * vel[3 * i + 1]
                         + vel[3 * i + 2] * vel[3 * i + 2]);
    }
};

void expect_untouched_from(const Batch& b, size_t first)
{
    for (size_t k = 3 * first; k < b.pos.size(); ++k) {
        EXPECT_EQ(bits(b.pos[k]), bits(k_sentinel)) << "pos " << k;
        EXPECT_EQ(bits(b.vel[k]), bits(k_sentinel)) << "vel " << k;
    }
    for (size_t k = 6 * first; k < b.el.size(); ++k)
        EXPECT_EQ(bits(b.el[k]), bits(k_sentinel)) << "elements " << k;
    for (size_t k = first; k < b.ps.size(); ++k)
        EXPECT_EQ(b.ps[k], k_status_sentinel) << "point_status " << k;
}

// Slots of point i equal those of point j, bit for bit.
void expect_same_point(const Batch& a, size_t i, const Batch& b, size_t j)
{
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(bits(a.pos[3 * i + k]), bits(b.pos[3 * j + k])) << i << " pos " << k;
        EXPECT_EQ(bits(a.vel[3 * i + k]), bits(b.vel[3 * j + k])) << i << " vel " << k;
    }
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(bits(a.el[6 * i + k]), bits(b.el[6 * j + k])) << i << " elements " << k;
}

double getconst_mu(int32_t code)
{
    double radius, mu, j2, j3, j4;
    int32_t status;
    lib().getconst(&code, &radius, &mu, &j2, &j3, &j4, &status);
    return mu;
}

double getconst_radius(int32_t code)
{
    double radius, mu, j2, j3, j4;
    int32_t status;
    lib().getconst(&code, &radius, &mu, &j2, &j3, &j4, &status);
    return radius;
}

// Semi-major axis (m) and Brouwer mean motion (rad/s) of an element set.
std::pair<double, double> brouwer(const Elements& e, int32_t code)
{
    const int32_t one = 1;
    double sma, nb;
    int32_t status;
    lib().unkozai(&e.n, &e.ecc, &e.incl, &code, &one, &sma, &nb, &status);
    return {sma, nb};
}

// ---------------------------------------------------------------- codes

using Codes = std::tuple<int32_t, int32_t, int32_t>;  // init_mode, gravity, mode
class Sgp4InvalidCodes : public testing::TestWithParam<Codes> {};

TEST_P(Sgp4InvalidCodes, SetMinusOneAndWriteNothingElse)
{
    Batch b;
    b.add(k_leo, 0.0);
    b.add(k_leo, 600.0);
    std::tie(b.init_mode, b.gravity, b.mode) = GetParam();
    b.status = 0;
    b.run();
    EXPECT_EQ(b.status, -1);
    expect_untouched_from(b, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Sgp4InvalidCodes,
    testing::Values(Codes{2, 73, 0}, Codes{2, 0, 1}, Codes{2, 1, 1}, Codes{2, 2, 1},
                    Codes{1, 720, 0}, Codes{2, 72, 2}, Codes{2, 84, -1}, Codes{1, 721, 2},
                    Codes{0, 72, 0}, Codes{3, 72, 1}, Codes{-1, 84, 0}));

class Sgp4Count : public testing::TestWithParam<int32_t> {};

TEST_P(Sgp4Count, NonPositiveCountOnlySetsStatus)
{
    Batch b;
    b.add(k_leo, 0.0);
    b.status = 7;
    b.run(GetParam());
    EXPECT_EQ(b.status, 0);
    expect_untouched_from(b, 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, Sgp4Count, testing::Values(0, -1, INT32_MIN));

// ---------------------------------------------------------------- init modes

using CodePair = std::tuple<int32_t, int32_t>;  // gravity, mode
class Sgp4InitModes : public testing::TestWithParam<CodePair> {};

// init_mode 1 reads the element arrays at index 0 only (arrays of one entry,
// and arrays whose later entries would fail), times count from epoch[0], and
// for near-earth sets it agrees bit for bit with init_mode 2 on the repeated
// set.
TEST_P(Sgp4InitModes, OnceAndEveryPointAgreeAndModeOneReadsOnlyIndexZero)
{
    const double times[4] = {0.0, 3600.0, -1800.0, 86400.0};
    const auto [gravity, mode] = GetParam();

    Batch once;  // one entry per element array
    once.add(k_leo, times[0]);
    for (int k = 1; k < 4; ++k) once.time.push_back(times[k]);
    once.init_mode = 1;
    once.gravity = gravity;
    once.mode = mode;
    once.run();
    ASSERT_EQ(once.status, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(once.ps[k], 0) << k;
    expect_untouched_from(once, 4);

    Batch once_garbage;  // later entries that would fail if they were used
    Elements bad = k_leo;
    bad.ecc = 1.5;
    bad.n = 0.0;
    bad.epoch = 0.0;
    once_garbage.add(k_leo, times[0]);
    for (int k = 1; k < 4; ++k) once_garbage.add(bad, times[k]);
    once_garbage.init_mode = 1;
    once_garbage.gravity = gravity;
    once_garbage.mode = mode;
    once_garbage.run();
    ASSERT_EQ(once_garbage.status, 0);

    Batch every;
    for (int k = 0; k < 4; ++k) every.add(k_leo, times[k]);
    every.init_mode = 2;
    every.gravity = gravity;
    every.mode = mode;
    every.run();
    ASSERT_EQ(every.status, 0);

    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(once_garbage.ps[i], 0) << i;
        EXPECT_EQ(every.ps[i], 0) << i;
        expect_same_point(once, i, once_garbage, i);
        expect_same_point(once, i, every, i);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, Sgp4InitModes,
                         testing::Combine(testing::Values(72, 84, 721), testing::Values(0, 1)));

// ---------------------------------------------------------------- physics

class Sgp4Physics : public testing::TestWithParam<CodePair> {};

// A drag-free low orbit over a day: radius between perigee and apogee,
// element axis consistent with the state by vis-viva, energy and plane of
// the mean orbit, and a return to the start after one period.
TEST_P(Sgp4Physics, StatesAreThoseOfTheMeanOrbit)
{
    const auto [gravity, mode] = GetParam();
    Elements e = k_leo;
    e.bstar = 0.0;
    e.ecc = 0.01;
    const auto [a_mean, n_mean] = brouwer(e, gravity);
    const double period = k_two_pi / n_mean;
    const double mu = getconst_mu(gravity);

    Batch b;
    b.gravity = gravity;
    b.mode = mode;
    b.init_mode = 1;
    b.add(e, 0.0);
    b.time.push_back(period);
    b.time.push_back(0.5 * period);
    for (int k = 1; k <= 24; ++k) b.time.push_back(3600.0 * k);
    b.run();
    ASSERT_EQ(b.status, 0);

    for (size_t i = 0; i < b.time.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "time " << b.time[i]);
        ASSERT_EQ(b.ps[i], 0);
        const double r = b.r(i), v = b.v(i);
        // Short-period terms move the radius by some km about the mean ellipse.
        EXPECT_GT(r, a_mean * (1.0 - e.ecc) - 20e3);
        EXPECT_LT(r, a_mean * (1.0 + e.ecc) + 20e3);
        // Osculating axis of the returned state, by vis-viva, in metres.
        const double a_state = 1.0 / (2.0 / r - v * v / mu);
        EXPECT_NEAR(b.el[6 * i], a_state, 1e-9 * a_state);
        // Energy of the osculating orbit close to that of the mean orbit.
        EXPECT_NEAR(a_state, a_mean, 3e-3 * a_mean);
        // Plane: inclination from the angular momentum of the state.
        const double* p = &b.pos[3 * i];
        const double* w = &b.vel[3 * i];
        const double hx = p[1] * w[2] - p[2] * w[1];
        const double hy = p[2] * w[0] - p[0] * w[2];
        const double hz = p[0] * w[1] - p[1] * w[0];
        const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
        EXPECT_NEAR(std::acos(hz / h), e.incl, 3e-3);
        // Specific angular momentum of the mean orbit.
        EXPECT_NEAR(h, std::sqrt(mu * a_mean * (1.0 - e.ecc * e.ecc)), 3e-3 * h);
    }
    auto angle = [&](size_t i, size_t j) {
        double dot = 0;
        for (int k = 0; k < 3; ++k) dot += b.pos[3 * i + k] * b.pos[3 * j + k];
        return std::acos(dot / (b.r(i) * b.r(j)));
    };
    EXPECT_LT(angle(0, 1), 0.02);       // one period: back at the start
    EXPECT_GT(angle(0, 2), 3.1);        // half a period: the other side
}

INSTANTIATE_TEST_SUITE_P(Codes, Sgp4Physics,
                         testing::Combine(testing::Values(72, 84, 721), testing::Values(0, 1)));

// The gravity codes select different constants; the operation mode matters
// to near-earth sets not at all.
TEST(Sgp4Codes, GravityCodesDifferModeCodesDoNotForNearEarth)
{
    auto run = [](int32_t gravity, int32_t mode) {
        Batch b;
        b.gravity = gravity;
        b.mode = mode;
        b.add(k_leo, 43200.0);
        b.run();
        EXPECT_EQ(b.ps[0], 0);
        return b;
    };
    const Batch b72 = run(72, 0), b84 = run(84, 0), b721 = run(721, 0);
    expect_same_point(b72, 0, run(72, 1), 0);
    expect_same_point(b84, 0, run(84, 1), 0);
    expect_same_point(b721, 0, run(721, 1), 0);
    double d84 = 0, d721 = 0;
    for (int k = 0; k < 3; ++k) {
        d84 += std::fabs(b84.pos[k] - b72.pos[k]);
        d721 += std::fabs(b721.pos[k] - b72.pos[k]);
    }
    // WGS-84 moves the satellite by some hundred metres in half a day; the
    // legacy xke of 721 differs from WGS-72 only in the tenth digit.
    EXPECT_GT(d84, 1.0);
    EXPECT_LT(d84, 50e3);
    EXPECT_GT(d721, 0.0);
    EXPECT_LT(d721, 1.0);
}

struct Geometry {
    double raan, argp;
};
class Sgp4Epoch : public testing::TestWithParam<std::tuple<Geometry, int32_t>> {};

// Time 0 gives the state at the epoch (epoch 0 is 1950 January 1): with
// mean anomaly 0 the satellite is at perigee, so position and velocity point
// where the node, argument of perigee and inclination put them.
TEST_P(Sgp4Epoch, TimeZeroIsThePerigeeOfTheMeanOrbit)
{
    const auto [g, mode] = GetParam();
    Elements e = k_leo;
    e.epoch = 0.0;
    e.ma = 0.0;
    e.raan = g.raan;
    e.argp = g.argp;
    Batch b;
    b.mode = mode;
    b.add(e, 0.0);
    b.run();
    ASSERT_EQ(b.status, 0);
    ASSERT_EQ(b.ps[0], 0);
    const double co = std::cos(g.raan), so = std::sin(g.raan);
    const double cw = std::cos(g.argp), sw = std::sin(g.argp);
    const double ci = std::cos(e.incl), si = std::sin(e.incl);
    const double p[3] = {co * cw - so * sw * ci, so * cw + co * sw * ci, sw * si};
    const double q[3] = {-co * sw - so * cw * ci, -so * sw + co * cw * ci, cw * si};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.pos[k] / b.r(0), p[k], 3e-3) << k;
        EXPECT_NEAR(b.vel[k] / b.v(0), q[k], 3e-3) << k;
    }
    const auto [a_mean, n_mean] = brouwer(e, 72);
    EXPECT_NEAR(b.r(0), a_mean * (1.0 - e.ecc), 15e3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sgp4Epoch,
                         testing::Combine(testing::Values(Geometry{0.0, 0.0},
                                                          Geometry{0.5, 0.0},
                                                          Geometry{-2.0, 1.5707963267948966},
                                                          Geometry{3.0, 4.0}),
                                          testing::Values(0, 1)));

// ---------------------------------------------------------------- statuses

// Perigee below the surface: status 6 at the perigee, with the computed
// state below one Earth radius and its elements.
TEST(Sgp4Status, DecayedPointReturnsSixWithItsState)
{
    Elements e = k_leo;
    e.ecc = 0.1;
    e.ma = 0.0;
    e.n = 0.001078;  // a about 7000 km: perigee about 6300 km from the centre
    e.bstar = 0.0;
    Batch b;
    b.add(e, 0.0);
    b.run();
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.ps[0], 6);
    EXPECT_LT(b.r(0), getconst_radius(72));
    EXPECT_GT(b.r(0), 6.2e6);
    EXPECT_NEAR(b.el[1], 0.1, 0.01);
    EXPECT_TRUE(std::isfinite(b.el[0]));
    expect_untouched_from(b, 1);
}

// Mean eccentricity 0.995 at the critical inclination, at apogee: the
// propagation succeeds, the osculating eccentricity is above 0.99, so the
// point reports -999 with a valid state. Its element slots repeat those of
// the point before; with no point before they are NaN.
TEST(Sgp4Status, UnconvertibleStateReturnsMinus999WithValidState)
{
    const double mu = getconst_mu(72);
    Elements e = k_leo;
    e.ecc = 0.995;
    e.incl = std::acos(std::sqrt(1.0 / 3.0));
    e.ma = 3.141592653589793;
    e.argp = 0.0;  // the long-period term then keeps the eccentricity vector below 1
    e.n = 4.80e-4;  // a about 12000 km, period under 225 minutes
    e.bstar = 0.0;
    const double a = std::cbrt(mu / (e.n * e.n));

    Batch b;
    b.add(k_leo, 0.0);
    b.add(e, 0.0);
    b.run();
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.ps[0], 0);
    EXPECT_EQ(b.ps[1], -999);
    // Apogee of the mean orbit, far slower than a circular orbit there
    // (the ratio is about sqrt(1 - e)).
    EXPECT_NEAR(b.r(1), a * (1.0 + e.ecc), 0.02 * a);
    EXPECT_GT(b.v(1), 0.02 * std::sqrt(mu / b.r(1)));
    EXPECT_LT(b.v(1), 0.2 * std::sqrt(mu / b.r(1)));
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(bits(b.el[6 + k]), bits(b.el[k])) << "elements " << k;

    Batch first;
    first.add(e, 0.0);
    first.run();
    EXPECT_EQ(first.ps[0], -999);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(bits(first.pos[k]), bits(b.pos[3 + k]));
        EXPECT_EQ(bits(first.vel[k]), bits(b.vel[3 + k]));
    }
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(std::isnan(first.el[k])) << k;
}

struct FailCase {
    const char* name;
    double ecc, n;
    int32_t status;
};
class Sgp4Failing : public testing::TestWithParam<FailCase> {};

// A first point that fails reports its own code; nothing was computed
// before it, so its slots are NaN.
TEST_P(Sgp4Failing, FirstPointReportsItsCodeWithNanSlots)
{
    const FailCase& c = GetParam();
    Elements e = k_leo;
    e.ecc = c.ecc;
    e.n = c.n;
    Batch b;
    b.add(e, 60.0);
    b.run();
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.ps[0], c.status);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(std::isnan(b.pos[k])) << k;
        EXPECT_TRUE(std::isnan(b.vel[k])) << k;
    }
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(std::isnan(b.el[k])) << k;
    expect_untouched_from(b, 1);
}

// A later point that fails repeats the state (and elements) of the last
// point that produced one; a good point after it has its own state again.
TEST_P(Sgp4Failing, LaterPointRepeatsTheEarlierState)
{
    const FailCase& c = GetParam();
    Elements e = k_leo;
    e.ecc = c.ecc;
    e.n = c.n;
    Elements other = k_leo;
    other.ma = 2.5;
    Batch b;
    b.add(k_leo, 300.0);
    b.add(e, 60.0);
    b.add(e, 120.0);
    b.add(other, 300.0);
    b.run();
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.ps[0], 0);
    EXPECT_EQ(b.ps[1], c.status);
    EXPECT_EQ(b.ps[2], c.status);
    EXPECT_EQ(b.ps[3], 0);
    expect_same_point(b, 1, b, 0);
    expect_same_point(b, 2, b, 0);
    EXPECT_NE(bits(b.pos[9]), bits(b.pos[0]));
    expect_untouched_from(b, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sgp4Failing,
                         testing::Values(FailCase{"eccentricity", 1.5, 0.0011, 1},
                                         FailCase{"mean_motion", 0.001, 0.0, 2}),
                         [](const testing::TestParamInfo<FailCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// ---------------------------------------------------------------- NaN outputs

// NaNs of either sign in the inputs, and NaNs the arithmetic makes from
// infinities, come out as the positive quiet NaN, and a point gives the same
// bits at every position of the arrays (points go through the propagation
// several at a time).
TEST(Sgp4NanOutputs, EveryNanIsThePositiveQuietNanAtEveryPosition)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const uint64_t quiet_nan = bits(nan);
    Elements nan_ecc = k_leo;
    nan_ecc.ecc = -nan;
    Elements nan_bstar = k_leo;
    nan_bstar.bstar = nan;
    const std::pair<Elements, double> odd_points[] = {
        {k_leo, nan}, {k_leo, -nan}, {k_leo, inf}, {nan_ecc, 60.0}, {nan_bstar, 60.0}};

    for (const auto& odd : odd_points) {
        Batch alone;
        alone.add(odd.first, odd.second);
        alone.run();
        for (size_t position = 0; position < 6; ++position) {
            Batch b;
            for (size_t i = 0; i < 7; ++i) {
                if (i == position) {
                    b.add(odd.first, odd.second);
                } else {
                    b.add(k_leo, 60.0 * static_cast<double>(i));
                }
            }
            b.run();
            ASSERT_EQ(b.status, 0);
            for (const std::vector<double>* out : {&b.pos, &b.vel, &b.el}) {
                for (double x : *out) {
                    if (std::isnan(x)) EXPECT_EQ(bits(x), quiet_nan) << "position " << position;
                }
            }
            if (alone.ps[0] == 0 || alone.ps[0] == 6 || alone.ps[0] == -999) {
                EXPECT_EQ(b.ps[position], alone.ps[0]);
                expect_same_point(b, position, alone, 0);
            }
        }
    }
}

}  // namespace

namespace {

struct DomainCase {
    const char* name;
    double Elements::*field;  // null: the time is the odd input
    double value;
    int32_t status;
};

const double k_nan_in = std::numeric_limits<double>::quiet_NaN();
const double k_inf_in = std::numeric_limits<double>::infinity();

// Inputs outside the model's domain, and inputs or times that are not
// finite: each has a status of its own, never 0 with a state of NaN.
const DomainCase k_domain_cases[] = {
    {"negative_mean_motion", &Elements::n, -0.0011, 2},
    {"zero_mean_motion", &Elements::n, 0.0, 2},
    {"nan_mean_motion", &Elements::n, k_nan_in, 2},
    {"infinite_mean_motion", &Elements::n, k_inf_in, 2},
    {"nan_eccentricity", &Elements::ecc, k_nan_in, 1},
    {"negative_eccentricity", &Elements::ecc, -0.01, 1},
    {"unit_eccentricity", &Elements::ecc, 1.0, 1},
    {"hyperbolic_eccentricity", &Elements::ecc, 1.5, 1},
    {"nan_epoch", &Elements::epoch, k_nan_in, -999},
    {"nan_inclination", &Elements::incl, k_nan_in, -999},
    {"infinite_perigee", &Elements::argp, k_inf_in, -999},
    {"nan_node", &Elements::raan, k_nan_in, -999},
    {"nan_mean_anomaly", &Elements::ma, k_nan_in, -999},
    {"infinite_bstar", &Elements::bstar, -k_inf_in, -999},
    {"nan_time", nullptr, k_nan_in, -999},
    {"infinite_time", nullptr, k_inf_in, -999},
};

class Sgp4Domain : public testing::TestWithParam<DomainCase> {};

// First in a call and after a good point, alone and inside a block of
// good points: the status is the case's. Statuses 1 and 2 repeat the slots
// of the point before, as a failing propagation does; -999 of an input
// that is not finite has NaN slots.
TEST_P(Sgp4Domain, OddInputHasItsStatusWhereverItStands)
{
    const DomainCase& c = GetParam();
    Elements odd = k_leo;
    double t = 600.0;
    if (c.field != nullptr) odd.*c.field = c.value; else t = c.value;
    for (size_t position : {0u, 1u, 5u}) {
        Batch b;
        for (size_t i = 0; i < 8; ++i) {
            if (i == position) b.add(odd, t); else b.add(k_leo, 60.0 * static_cast<double>(i));
        }
        b.run();
        ASSERT_EQ(b.status, 0);
        ASSERT_EQ(b.ps[position], c.status) << "position " << position;
        for (size_t i = 0; i < 8; ++i) {
            if (i != position) EXPECT_EQ(b.ps[i], 0) << "position " << position << " point " << i;
        }
        if (c.status == -999) {
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_TRUE(std::isnan(b.pos[3 * position + k]));
                EXPECT_TRUE(std::isnan(b.vel[3 * position + k]));
            }
        } else if (position > 0) {
            expect_same_point(b, position, b, position - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Sgp4Domain, testing::ValuesIn(k_domain_cases),
                         [](const testing::TestParamInfo<DomainCase>& info) {
                             return std::string(info.param.name);
                         });

// Times so far out that the state overflows: no success or decay is
// reported with a state that is not finite.
TEST(Sgp4DomainCalls, NoSuccessWithAStateThatIsNotFinite)
{
    Batch b;
    for (double t : {1.0e15, -1.0e15, 1.0e200, -1.0e300, 1.7e308}) b.add(k_leo, t);
    b.init_mode = 1;
    b.run();
    ASSERT_EQ(b.status, 0);
    for (size_t i = 0; i < b.time.size(); ++i) {
        if (b.ps[i] != 0 && b.ps[i] != 6) continue;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(b.pos[3 * i + k])) << "point " << i;
            EXPECT_TRUE(std::isfinite(b.vel[3 * i + k])) << "point " << i;
        }
    }
}

// With init_mode 1 a time that is not finite is not propagated, so the
// record later points carry on from is the one good times leave: the call
// with the NaN point equals the call without it, point for point.
TEST(Sgp4DomainCalls, NanTimeLeavesTheRecordOfLaterPointsAlone)
{
    // A half-day resonant orbit, whose record carries the integrator.
    const Elements molniya{20000.5, 0.72, 1.1065, 4.71, 3.3, 0.2, 1.4584e-4, 1.0e-5};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Batch with, without;
    with.init_mode = without.init_mode = 1;
    for (double t : {3.0e5, nan, 6.0e5, 9.0e5}) {
        with.add(molniya, t);
        if (t == t) without.add(molniya, t);
    }
    with.run();
    without.run();
    EXPECT_EQ(with.ps[1], -999);
    for (size_t i : {0u, 2u, 3u}) {
        const size_t j = i == 0 ? 0 : i - 1;
        EXPECT_EQ(with.ps[i], without.ps[j]);
        expect_same_point(with, i, without, j);
    }
}

// elements may be null: nothing is converted, position, velocity and the
// propagation's statuses are those of the call with elements, and -999
// then only says that an input or the state is not finite.
TEST(Sgp4ElementsNotWanted, NullElementsKeepStatesAndStatusesOfTheCall)
{
    Elements unconvertible = k_leo;
    unconvertible.ecc = 0.995;
    unconvertible.incl = std::acos(std::sqrt(1.0 / 3.0));
    unconvertible.ma = 3.141592653589793;
    unconvertible.argp = 0.0;
    unconvertible.n = 4.80e-4;
    unconvertible.bstar = 0.0;
    Elements decaying = k_leo;
    decaying.ecc = 0.1;
    decaying.ma = 0.0;
    decaying.n = 0.001078;
    decaying.bstar = 0.0;
    Elements negative = k_leo;
    negative.n = -0.0011;

    Batch b;
    const Elements sets[] = {k_leo, unconvertible, decaying, negative, k_leo, k_leo};
    const double times[] = {0.0, 0.0, 0.0, 60.0, std::numeric_limits<double>::quiet_NaN(), 7200.0};
    for (size_t i = 0; i < 6; ++i) b.add(sets[i], times[i]);
    for (int32_t init_mode : {1, 2}) {
        b.init_mode = init_mode;
        b.run();
        std::vector<double> pos(b.pos.size()), vel(b.vel.size());
        std::vector<int32_t> ps(b.ps.size());
        const int32_t count = 6;
        int32_t status = 7;
        lib().sgp4(&b.init_mode, b.epoch.data(), b.ecc.data(), b.incl.data(), b.argp.data(),
                   b.raan.data(), b.ma.data(), b.n.data(), b.bstar.data(), &b.gravity, &b.mode,
                   b.time.data(), &count, pos.data(), vel.data(), nullptr, ps.data(), &status);
        ASSERT_EQ(status, 0);
        for (size_t k = 0; k < 18; ++k) {
            EXPECT_EQ(bits(pos[k]), bits(b.pos[k])) << "init " << init_mode << " pos " << k;
            EXPECT_EQ(bits(vel[k]), bits(b.vel[k])) << "init " << init_mode << " vel " << k;
        }
        for (size_t i = 0; i < 6; ++i) {
            const bool conversion_failed = b.ps[i] == -999 && std::isfinite(b.pos[3 * i]);
            EXPECT_EQ(ps[i], conversion_failed ? 0 : b.ps[i]) << "init " << init_mode << " point " << i;
        }
    }
}

}  // namespace
