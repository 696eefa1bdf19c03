// Conjunction screening against a brute-force scan: every pair of a crowded
// generated catalogue sampled every second, each local minimum of the
// samples refined on the library's positions. The screening must find
// every event of the scan and no other, tca within 1 ms (or where the range
// stays within 1 mm of its least value), range within 1 cm; the same
// events for any number of threads, with primaries or without, through
// the handle and the by-address C forms; and the bounds its filter rests
// on must hold on the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "c_api/tools_handles.h"
#include "orv_tle_conjunctions.h"
#include "propagate/library_loader.h"
#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"
#include "read/read_element_sets.h"
#include "screen/conjunctions.h"
#include "screening_catalogue.h"

namespace {

// The catalogue is generated for the same length as the window screened, so changing this moves
// both. The part test also counts on it: its slab edges at 3600 s and 7200 s lie inside a window
// of 10800 s.
constexpr double k_hours = 3.0;
constexpr double k_window = k_hours * 3600.0;

// The loaded library and the crowded catalogue, held as the C handles so that the C++ calls and
// the C forms run on the same sets. The destructor frees the sets before the library, the reverse
// of the order in which they were made.
struct Fixture {
    OrvFunctions fn;
    Orv_tools_library* library = nullptr;
    Orv_tools_sets* sets = nullptr;
    double mu = 0.0, radius = 0.0;
    UtcInstant start;

    Fixture()
    {
        char message[512];
        if (Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library, message, sizeof message) != ORV_TOOLS_OK)
            ADD_FAILURE() << message;
        fn = library->fn;
        const std::string text = screening_json(crowded_catalogue(k_hours));
        if (Orv_tools_read_text(text.data(), text.size(), "crowded", ORV_TOOLS_FORMAT_JSON, 0,
                                &sets, message, sizeof message) != ORV_TOOLS_OK)
            ADD_FAILURE() << message;
        double j2, j3, j4;
        // The constants are those of gravity code 72, the code `positions` and the C calls also
        // use. `mu` and `radius` feed the bounds checked in `brute_force`, which would compare
        // against another model if the codes differed.
        std::int32_t status = 0, gravity = 72;
        fn.getconst(&gravity, &radius, &mu, &j2, &j3, &j4, &status);
        start.day = k_screening_day;
        start.second = 0.0;
    }
    ~Fixture()
    {
        Orv_tools_sets_free(sets);
        Orv_tools_library_free(library);
    }
    const std::vector<ElementSet>& list() const { return sets->list.sets; }
};

Fixture& fixture()
{
    // Built at the first call and kept until the program ends, so loading the library and reading
    // the catalogue are done once for all the tests. The tests share it and must leave it
    // unchanged.
    static Fixture f;
    return f;
}

// Positions of one set at `n` times since the start; false where there is
// no usable state.
void positions(const Fixture& f, const ElementSet& set, const double* t, std::size_t n,
               double* pos, std::vector<char>& has)
{
    std::vector<double> seconds(n), vel(3 * n), elements(6 * n);
    std::vector<std::int32_t> status(n);
    // `t` counts from the start of the window, the library from the epoch of the set. For a set
    // whose epoch lies six hours after the start the offset is -21600 s, and t = 60 is passed as
    // -21540.
    const double offset = seconds_since_epoch(set, f.start.day, f.start.second);
    for (std::size_t k = 0; k < n; ++k) seconds[k] = offset + t[k];
    // With the initialising flag at 1 a call takes its elements from the arguments, so one call of
    // `n` points or `n` calls of one point can be mixed freely, as the scan and its refinement do.
    const std::int32_t init_mode = 1, gravity = 72, mode = 1, count = static_cast<std::int32_t>(n);
    std::int32_t call_status = 0;
    f.fn.sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
              &set.mean_anomaly, &set.mean_motion, &set.bstar, &gravity, &mode, seconds.data(),
              &count, pos, vel.data(), elements.data(), status.data(), &call_status);
    // A point counts as usable if its code has a state, is not 6, and all three coordinates are
    // finite. Callers must look at `has` before they read `pos`, since the coordinates of the
    // other points are left as the library wrote them.
    has.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        has[k] = point_has_state(status[k]) && status[k] != 6 && std::isfinite(pos[3 * k]) &&
                 std::isfinite(pos[3 * k + 1]) && std::isfinite(pos[3 * k + 2]);
}

// Distance in metres at one time, from two fresh calls of the library. A missing state gives
// infinity, which no threshold admits and which a search for a minimum moves away from.
double range_at(const Fixture& f, const ElementSet& a, const ElementSet& b, double t)
{
    double pa[3], pb[3];
    std::vector<char> ha, hb;
    positions(f, a, &t, 1, pa, ha);
    positions(f, b, &t, 1, pb, hb);
    if (!ha[0] || !hb[0]) return std::numeric_limits<double>::infinity();
    return std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]);
}

// A reference event: two indices into the list of sets given to the comparison, the time in
// seconds from the start of the window and the least range in metres. The scan gives a < b; the
// test with primaries takes the order of the screening.
struct Truth {
    std::size_t a, b;
    double tca, range;
};

// Every local minimum below `threshold` of every pair of `sets`, sampled
// every second from a second before the window to a second after it and
// refined by golden section to 10 us. `worst_bound_ratio` receives the
// largest ratio of a set's second and third differences of its positions
// to the filter's bounds on its acceleration and on its derivative (but
// near its epoch).
std::vector<Truth> brute_force(const Fixture& f, const std::vector<ElementSet>& sets,
                               double window, double threshold, double* worst_bound_ratio)
{
    // The three extra samples are the second before, the second after and the end point itself: a
    // window of 10800 s gives 10803 samples, from t = -1 to t = 10801. A minimum at either edge
    // thus has a neighbour on both sides.
    const std::size_t n = sets.size(), samples = static_cast<std::size_t>(window) + 3;
    std::vector<double> t(samples);
    for (std::size_t j = 0; j < samples; ++j) t[j] = static_cast<double>(j) - 1.0;
    std::vector<std::vector<double>> pos(n, std::vector<double>(3 * samples));
    std::vector<std::vector<char>> has(n);
    std::vector<double> ratio(n, 0.0);
    const unsigned threads = 4;
    // Runs body(i) for each i below `count`, thread k taking k, k + 4, k + 8 and so on. The stride
    // evens out the pass over pairs, where a low first index has more partners than a high one. No
    // lock is needed because a body writes just the entries of its own index, and the join makes
    // the positions complete before the pairs read them.
    auto on_threads = [&](std::size_t count, auto body) {
        std::vector<std::thread> pool;
        for (unsigned k = 0; k < threads; ++k)
            pool.emplace_back([&, k] {
                for (std::size_t i = k; i < count; i += threads) body(i);
            });
        for (std::thread& p : pool) p.join();
    };
    on_threads(n, [&](std::size_t o) {
        positions(f, sets[o], t.data(), samples, pos[o].data(), has[o]);
        // The filter's bound on the acceleration against second differences.
        const double a = std::cbrt(f.mu / (sets[o].mean_motion * sets[o].mean_motion));
        // Starts at the perigee of the mean orbit, with `a` from Kepler's third law, and is
        // lowered to the smallest radius sampled. A set that sinks below its mean perigee is
        // therefore bounded by the radius it really reaches.
        double lowest = a * (1.0 - sets[o].ecc), worst = 0.0;
        for (std::size_t j = 0; j < samples; ++j)
            if (has[o][j]) lowest = std::min(lowest, std::hypot(pos[o][3 * j], pos[o][3 * j + 1], pos[o][3 * j + 2]));
        // The radius is taken a tenth lower than the lowest one, and not below 0.9 of the Earth's.
        // A lowest radius of 7000 km gives r = 6300 km and a bound of about 12.6 m/s2, against
        // some 8.1 m/s2 of central attraction at 7000 km.
        const double r = 0.9 * std::max(f.radius, lowest);
        const double accel = 1.25 * f.mu / (r * r);
        // The derivative of a central acceleration is at most 4 mu v / r^3, one part from the
        // velocity and three from the change of direction and distance. The speed put in is that
        // of escape at r, which no closed orbit exceeds there; 1.25 is the margin. At r = 6300 km
        // this is about 0.09 m/s3.
        const double jerk = 1.25 * 4.0 * f.mu * std::sqrt(2.0 * f.mu / r) / (r * r * r);
        // Second differences one second apart, third differences ten
        // seconds apart (where the model's rounding, some 10 um at the
        // geostationary radius, no longer shows).
        auto usable = [&](std::size_t j) { return has[o][j]; };
        // The limits keep j - 10 and j + 20 inside the samples, the reach of the third difference.
        // The second difference needs one neighbour on either side and, at a step of 1 s, is
        // already an acceleration.
        for (std::size_t j = 10; j + 20 < samples; ++j) {
            if (!usable(j - 1) || !usable(j) || !usable(j + 1)) continue;
            double d2 = 0.0, d3 = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double* p = &pos[o][c];
                const double second = p[3 * (j + 1)] - 2.0 * p[3 * j] + p[3 * (j - 1)];
                // Four points 10 s apart, divided by the cube of the step, give a mean of the
                // third derivative over those 30 s. It is formed before its points are checked;
                // the condition further down decides whether it counts.
                const double third = (p[3 * (j + 20)] - 3.0 * p[3 * (j + 10)] + 3.0 * p[3 * j] -
                                      p[3 * (j - 10)]) / 1000.0;
                d2 += second * second;
                d3 += third * third;
            }
            worst = std::max(worst, std::sqrt(d2) / accel);
            // The filter takes no parabola within 10 s of the epoch.
            const double since = seconds_since_epoch(sets[o], f.start.day, f.start.second) + t[j];
            // The product is positive for since > 20 or since < -30. The difference spans since -
            // 10 to since + 20, so in both cases its points stay more than 10 s from the epoch:
            // since = 21 starts at 11 s, since = -31 ends at -11 s.
            if (usable(j - 10) && usable(j + 10) && usable(j + 20) &&
                (since - 20.0) * (since + 30.0) > 0.0)
                worst = std::max(worst, std::sqrt(d3) / jerk);
        }
        ratio[o] = worst;
    });
    *worst_bound_ratio = *std::max_element(ratio.begin(), ratio.end());

    std::vector<std::vector<Truth>> found(n);
    on_threads(n, [&](std::size_t a) {
        std::vector<double> r2(samples);
        for (std::size_t b = a + 1; b < n; ++b) {
            // Two sets with one catalogue number describe the same object at different epochs and
            // are not a pair, so the screening must not report them either.
            if (sets[a].catalog_number == sets[b].catalog_number) continue;
            for (std::size_t j = 0; j < samples; ++j) {
                if (!has[a][j] || !has[b][j]) {
                    // Infinity marks a second in which one of the two has no state. It fails the
                    // comparison with `near` as a centre and the finiteness test as a neighbour,
                    // so no minimum is taken beside a gap.
                    r2[j] = std::numeric_limits<double>::infinity();
                    continue;
                }
                double s = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double d = pos[a][3 * j + c] - pos[b][3 * j + c];
                    s += d * d;
                }
                r2[j] = s;
            }
            // A relative speed below 20 km/s moves the range less than 20 km
            // in the second on either side of a sample.
            const double near = std::pow(threshold + 20e3, 2);
            // `near` is a squared distance like `r2`: a threshold of 5 km admits samples closer
            // than 25 km. It merely limits how many minima are refined; the refined range decides
            // below.
            for (std::size_t j = 1; j + 1 < samples; ++j) {
                // The comparison is loose on the left and strict on the right, so that two equal
                // lowest samples give one minimum. For 9, 4, 4, 9 the first 4 fails against its
                // right neighbour and the second passes.
                if (!(r2[j] < near) || !(r2[j] <= r2[j - 1]) || !(r2[j] < r2[j + 1]) ||
                    !std::isfinite(r2[j - 1]) || !std::isfinite(r2[j + 1]))
                    continue;
                double lo = t[j - 1], hi = t[j + 1];
                // Golden section over the two seconds around the sample. Each pass keeps 0.618 of
                // the bracket, so about 26 passes bring 2 s below 10 us.
                const double g = 0.5 * (std::sqrt(5.0) - 1.0);
                double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
                double f1 = range_at(f, sets[a], sets[b], x1), f2 = range_at(f, sets[a], sets[b], x2);
                while (hi - lo > 1e-5) {
                    if (f1 <= f2) {
                        // The order of the assignments matters: the old x1 becomes x2 with its
                        // range before x1 is placed anew in the shortened bracket. The golden
                        // ratio makes the kept point fall where it is needed, so a pass costs one
                        // new range.
                        hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo);
                        f1 = range_at(f, sets[a], sets[b], x1);
                    } else {
                        lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo);
                        f2 = range_at(f, sets[a], sets[b], x2);
                    }
                }
                const double tca = 0.5 * (lo + hi), range = range_at(f, sets[a], sets[b], tca);
                // The samples outside the window serve as neighbours, so a refined minimum can
                // still lie before the start or after the stop and is dropped here, as is one
                // within 1 ms of an edge.
                if (range < threshold && tca >= 1e-3 && tca <= window - 1e-3)
                    found[a].push_back({a, b, tca, range});
            }
        }
    });
    // Joined in order of the first index, so the list does not depend on which thread finished
    // first.
    std::vector<Truth> all;
    for (const std::vector<Truth>& v : found) all.insert(all.end(), v.begin(), v.end());
    return all;
}

// Every truth found once with its tca and range, and nothing else.
void expect_same_events(const Fixture& f, const std::vector<ElementSet>& sets,
                        const std::vector<Truth>& truth, const std::vector<Conjunction>& events,
                        const std::vector<std::size_t>& first_of = {})
{
    // An event is used up by the truth it matches. Two passes of one pair therefore need two
    // events, and whatever is unused at the end is reported as extra.
    std::vector<bool> used(events.size(), false);
    int missed = 0;
    for (const Truth& t : truth) {
        bool matched = false;
        for (std::size_t k = 0; k < events.size() && !matched; ++k) {
            const Conjunction& c = events[k];
            // With primaries, `index_1` counts in their list and `first_of` turns it into an index
            // of the catalogue; `index_2` is one already. The pair is then accepted in either
            // order.
            const std::size_t a = first_of.empty() ? c.index_1 : first_of[c.index_1];
            const bool pair = (a == t.a && c.index_2 == t.b) || (a == t.b && c.index_2 == t.a);
            // The 30 s only pair up candidates, so that a poor tca is reported as inaccurate and
            // not as one missed and one extra event. The tight tolerances follow.
            if (used[k] || !pair || std::fabs(c.tca - t.tca) > 30.0) continue;
            matched = used[k] = true;
            // How far the range at the reported tca lies above the least one. A slow pair has a
            // very flat minimum: at 1000 m and 0.1 m/s the range grows by 5 um in the first
            // second, so its time cannot be held to 1 ms and the range is judged instead.
            const double flat = range_at(f, sets[t.a], sets[t.b], c.tca) - t.range;
            EXPECT_TRUE(std::fabs(c.tca - t.tca) <= 1e-3 || flat <= 1e-3)
                << sets[t.a].name << " - " << sets[t.b].name << ": tca " << c.tca << " against "
                << t.tca << ", range there " << flat << " m above the least";
            EXPECT_NEAR(c.range, t.range, 1e-2) << sets[t.a].name << " - " << sets[t.b].name;
        }
        if (!matched) {
            ++missed;
            ADD_FAILURE() << "missed " << sets[t.a].name << " - " << sets[t.b].name << " at "
                          << t.tca << " s, " << t.range << " m";
        }
    }
    for (std::size_t k = 0; k < events.size(); ++k)
        if (!used[k])
            ADD_FAILURE() << "extra event " << events[k].index_1 << " - " << events[k].index_2
                          << " at " << events[k].tca << " s, " << events[k].range << " m";
    EXPECT_EQ(missed, 0);
}

// Compares order, indices and the bits of the seven numbers. Bits are needed because `enter` and
// `exit` can be NaN, which is unequal to itself under ==. The numbers are copied into arrays so
// that padding in the structure takes no part.
bool same_bits(const std::vector<Conjunction>& x, const std::vector<Conjunction>& y)
{
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double a[] = {x[k].tca, x[k].range, x[k].relative_speed, x[k].enter, x[k].exit,
                            x[k].days_since_epoch_1, x[k].days_since_epoch_2};
        const double b[] = {y[k].tca, y[k].range, y[k].relative_speed, y[k].enter, y[k].exit,
                            y[k].days_since_epoch_1, y[k].days_since_epoch_2};
        if (x[k].index_1 != y[k].index_1 || x[k].index_2 != y[k].index_2 ||
            std::memcmp(a, b, sizeof a) != 0)
            return false;
    }
    return true;
}

// Screens over the window of the fixture; without primaries the sets are screened among
// themselves. A refusal is recorded as a failure of the calling test, which still gets the result
// as it stands.
Screening screen(const std::vector<ElementSet>& sets, double threshold, int jobs,
                 const std::vector<ElementSet>* primaries = nullptr)
{
    ScreeningRequest request;
    request.start = fixture().start;
    request.duration = k_window;
    request.threshold = threshold;
    request.jobs = jobs;
    Screening result;
    std::string error;
    EXPECT_TRUE(screen_conjunctions(fixture().fn, sets, primaries, request, result, error)) << error;
    return result;
}

TEST(Conjunctions, FindsEveryEventOfABruteForceScanAndNoOther)
{
    const Fixture& f = fixture();
    const std::vector<ElementSet>& sets = f.list();
    double worst = 0.0;
    const std::vector<Truth> truth = brute_force(f, sets, k_window, 5000.0, &worst);
    // The filter may discard a pair on the strength of these bounds, so they are checked apart
    // from the events: a ratio of 1 or more would mean that a minimum could be passed over, even
    // if this catalogue happened to lose none.
    EXPECT_LT(worst, 1.0) << "the model's acceleration or its derivative exceeds the filter's bound";
    const Screening result = screen(sets, 5000.0, 4);
    // Guards against an empty comparison: with few or no truths the match below would succeed
    // without showing anything.
    EXPECT_GT(truth.size(), 300u);
    expect_same_events(f, sets, truth, result.events);

    // The cases the catalogue was made for are among the events.
    auto has_event = [&](const std::string& a, const std::string& b, double lo, double hi) {
        // Names are compared by their beginnings and in the order of the indices, so the set named
        // first must come first in the catalogue, as the AHEAD sets do before the BEHIND sets.
        for (const Conjunction& c : result.events)
            if (sets[c.index_1].name.rfind(a, 0) == 0 && sets[c.index_2].name.rfind(b, 0) == 0 &&
                c.tca >= lo && c.tca <= hi)
                return true;
        return false;
    };
    EXPECT_TRUE(has_event("NODE-0-", "NODE-0-", 0.0, 4.0)) << "a minimum just after the start";
    EXPECT_TRUE(has_event("NODE-1-", "NODE-1-", k_window - 4.0, k_window)) << "just before the stop";
    EXPECT_FALSE(has_event("NODE-2-", "NODE-2-", 0.0, 600.0)) << "a minimum before the start";
    EXPECT_FALSE(has_event("NODE-3-", "NODE-3-", k_window - 600.0, k_window)) << "after the stop";
    EXPECT_TRUE(has_event("AHEAD-", "BEHIND-", 0.0, k_window)) << "a slow overtaking";
    EXPECT_TRUE(has_event("GEO-", "GEO-", 0.0, k_window)) << "geostationary neighbours";
    EXPECT_TRUE(has_event("DECAY-", "MEETS-DECAY-", 0.0, k_window)) << "a set before its decay";

    // Every event's crossings bracket it, inside the window, below and
    // above the threshold; and they are empty only at an edge.
    for (const Conjunction& c : result.events) {
        EXPECT_LT(c.range, 5000.0);
        if (!std::isnan(c.enter)) {
            EXPECT_LT(c.enter, c.tca);
            // The tolerance allows 1 ms of error in the crossing time at the speed of the pair,
            // plus 1 m: at 7500 m/s it is 8.5 m.
            EXPECT_NEAR(range_at(f, sets[c.index_1], sets[c.index_2], c.enter), 5000.0,
                        c.relative_speed * 1e-3 + 1.0);
        }
        if (!std::isnan(c.exit)) EXPECT_GT(c.exit, c.tca);
    }
    // The decaying sets stop inside the window, and no event of theirs
    // lies after their last state.
    int decays = 0;
    for (const ScreeningStop& stop : result.stops) {
        // Other sets may stop as well; the three made to decay are the ones checked and counted
        // here.
        if (sets[stop.index].name.rfind("DECAY-", 0) != 0) continue;
        ++decays;
        EXPECT_GT(stop.last_state, 0.0);
        EXPECT_LT(stop.last_state, k_window);
        for (const Conjunction& c : result.events)
            if (c.index_1 == stop.index || c.index_2 == stop.index) EXPECT_LT(c.tca, stop.last_state);
    }
    EXPECT_EQ(decays, 3);

    // The same bits on one thread as on four.
    EXPECT_TRUE(same_bits(result.events, screen(sets, 5000.0, 1).events));
}

TEST(Conjunctions, AThresholdWiderThanTheShell)
{
    const Fixture& f = fixture();
    std::vector<ElementSet> shell;
    for (const ElementSet& set : f.list())
        if (set.name.rfind("SHELL-", 0) == 0) shell.push_back(set);
    // The scan and the screening both get `shell`, so their indices refer to this shorter list and
    // not to the catalogue. The bound ratio is not checked again, since these sets were part of
    // the first test.
    double worst = 0.0;
    const std::vector<Truth> truth = brute_force(f, shell, k_window, 100e3, &worst);
    EXPECT_GT(truth.size(), 20u);
    expect_same_events(f, shell, truth, screen(shell, 100e3, 3).events);
}

TEST(Conjunctions, PrimariesAgainstTheCatalogue)
{
    const Fixture& f = fixture();
    const std::vector<ElementSet>& sets = f.list();
    // Primaries taken from the catalogue: their pairs with each other come
    // once from each side, and no set meets itself.
    std::vector<ElementSet> primaries;
    // Entry p is the catalogue index of primary p: with a step of seven, primary 2 is set 14.
    std::vector<std::size_t> first_of;
    for (std::size_t k = 0; k < sets.size(); k += 7) {
        primaries.push_back(sets[k]);
        first_of.push_back(k);
    }
    const Screening all = screen(sets, 5000.0, 4);
    std::vector<Truth> expected;
    // The full screening, held to the brute-force scan in the first test, serves as the reference.
    // An event is entered once per member that is a primary: one between sets 7 and 14 is entered
    // twice, for primaries 1 and 2, and one between sets 7 and 8 once.
    for (const Conjunction& c : all.events)
        for (std::size_t p = 0; p < first_of.size(); ++p)
            if (first_of[p] == c.index_1 || first_of[p] == c.index_2)
                expected.push_back({c.index_1, c.index_2, c.tca, c.range});
    const Screening result = screen(sets, 5000.0, 2, &primaries);
    expect_same_events(f, sets, expected, result.events, first_of);
    for (const Conjunction& c : result.events) EXPECT_LT(c.index_1, primaries.size());
}

TEST(Conjunctions, CInterfaceRowsAndFailures)
{
    const Fixture& f = fixture();
    Orv_tools_conjunctions* c = nullptr;
    char message[256];
    ASSERT_EQ(Orv_tools_screen(f.library, f.sets, nullptr, 72, 1, f.start.day, 0.0, k_window,
                               5000.0, 0, &c, message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    // The C call above was given 0 jobs and this one 4 threads. Most fields are still compared
    // exactly, since the number of threads must not change a bit.
    const Screening expected = screen(f.list(), 5000.0, 4);
    const std::int64_t n = Orv_tools_conjunctions_count(c);
    ASSERT_EQ(n, static_cast<std::int64_t>(expected.events.size()));
    std::vector<double> rows(ORV_TOOLS_CONJUNCTION_FIELDS * n);
    Orv_tools_conjunctions_rows(c, rows.data());
    for (std::int64_t k = 0; k < n; ++k) {
        const double* row = &rows[ORV_TOOLS_CONJUNCTION_FIELDS * k];
        const Conjunction& e = expected.events[k];
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_INDEX_1], static_cast<double>(e.index_1));
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_INDEX_2], static_cast<double>(e.index_2));
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_TCA_OFFSET], e.tca);
        // The UTC day and second are joined again into an offset from the start. Splitting and
        // joining round, hence a tolerance of 1e-9 s where the offset field itself must be equal.
        const double tca = (row[ORV_TOOLS_CONJUNCTION_TCA_DAY] - f.start.day) * 86400.0 +
                           row[ORV_TOOLS_CONJUNCTION_TCA_SECOND];
        EXPECT_NEAR(tca, e.tca, 1e-9);
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_RANGE], e.range);
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_SPEED], e.relative_speed);
        EXPECT_EQ(std::isnan(row[ORV_TOOLS_CONJUNCTION_ENTER_DAY]), std::isnan(e.enter));
        EXPECT_EQ(std::isnan(row[ORV_TOOLS_CONJUNCTION_EXIT_SECOND]), std::isnan(e.exit));
        EXPECT_EQ(row[ORV_TOOLS_CONJUNCTION_AGE_1], e.days_since_epoch_1);
    }
    ASSERT_EQ(Orv_tools_conjunctions_stop_count(c), static_cast<std::int64_t>(expected.stops.size()));
    int32_t primary = -1, status = 0;
    int64_t index = -1;
    double day = 0.0, second = 0.0;
    ASSERT_EQ(Orv_tools_conjunctions_stop(c, 0, &primary, &index, &day, &second, &status), ORV_TOOLS_OK);
    EXPECT_EQ(primary, 0);
    EXPECT_EQ(index, static_cast<int64_t>(expected.stops[0].index));
    // An index equal to the count is one past the last stop and is refused, here with no place
    // given for the outputs.
    EXPECT_EQ(Orv_tools_conjunctions_stop(c, Orv_tools_conjunctions_stop_count(c), nullptr,
                                          nullptr, nullptr, nullptr, nullptr),
              ORV_TOOLS_FAILED);
    Orv_tools_conjunctions_free(c);

    // Arguments refused, each with its reason and no result.
    struct Case {
        int32_t gravity;
        double duration, threshold;
        int32_t jobs;
        const char* reason;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One argument is wrong per row and the others are valid, so the reason in the message can
    // come from that one alone. 36526 days is one day more than 100 years of 365.25 days.
    const Case cases[] = {
        {5, 3600.0, 5000.0, 0, "gravity code 5"},
        {72, 0.0, 5000.0, 0, "length"},
        {72, nan, 5000.0, 0, "length"},
        {72, 36526.0 * 86400.0, 5000.0, 0, "100 years"},
        {72, 3600.0, -1.0, 0, "threshold"},
        {72, 3600.0, std::numeric_limits<double>::infinity(), 0, "threshold"},
        {72, 3600.0, 5000.0, -1, "jobs"},
    };
    for (const Case& k : cases) {
        // A pointer that is not null, and is not followed, goes in, so that the null expected
        // afterwards shows that the refused call cleared it.
        c = reinterpret_cast<Orv_tools_conjunctions*>(&index);
        EXPECT_EQ(Orv_tools_screen(f.library, f.sets, nullptr, k.gravity, 1, f.start.day, 0.0,
                                   k.duration, k.threshold, k.jobs, &c, message, sizeof message),
                  ORV_TOOLS_FAILED);
        EXPECT_EQ(c, nullptr);
        EXPECT_NE(std::strstr(message, k.reason), nullptr) << message;
    }
    EXPECT_EQ(Orv_tools_screen(nullptr, f.sets, nullptr, 72, 1, f.start.day, 0.0, 60.0, 5000.0,
                               0, &c, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_conjunctions_count(nullptr), 0);
}

// The rows and stops of a result; frees it.
struct Rows {
    // The events one after another, ORV_TOOLS_CONJUNCTION_FIELDS numbers each. Stops are kept as
    // doubles too, so that both lists can be compared as plain bytes.
    std::vector<double> rows;
    std::vector<std::array<double, 5>> stops;  // primary, index, last day, second, status
};

// Takes over the handle: it is freed before the return and must not be used again, though the
// variable may receive the next result.
Rows rows_of(Orv_tools_conjunctions* c)
{
    Rows r;
    r.rows.resize(ORV_TOOLS_CONJUNCTION_FIELDS * Orv_tools_conjunctions_count(c));
    Orv_tools_conjunctions_rows(c, r.rows.data());
    for (std::int64_t k = 0; k < Orv_tools_conjunctions_stop_count(c); ++k) {
        int32_t primary = 0, status = 0;
        int64_t index = 0;
        double day = 0.0, second = 0.0;
        Orv_tools_conjunctions_stop(c, k, &primary, &index, &day, &second, &status);
        r.stops.push_back({double(primary), double(index), day, second, double(status)});
    }
    Orv_tools_conjunctions_free(c);
    return r;
}

// The parts merged as orv_tle_conjunctions.h says: each set's stop from
// its lowest part, the events after a stop dropped, the rest sorted.
Rows merged(const std::vector<Rows>& parts, bool with_primaries)
{
    Rows r;
    for (const Rows& p : parts)
        for (const auto& stop : p.stops) {
            // The parts are visited in ascending order, so the first stop seen for a set is that
            // of its lowest part, and later ones for the same list and index are passed over.
            bool known = false;
            for (const auto& s : r.stops) known = known || (s[0] == stop[0] && s[1] == stop[1]);
            if (!known) r.stops.push_back(stop);
        }
    // Primaries, marked 1, come before the sets of the catalogue, marked 0, and indices ascend
    // within each list. The stops are later compared byte for byte with those of the whole
    // screening, so the order counts.
    std::sort(r.stops.begin(), r.stops.end(), [](const auto& x, const auto& y) {
        return x[0] != y[0] ? x[0] > y[0] : x[1] < y[1];
    });
    // Whether an event lies after the last state of the set given by its list and index, by day
    // and then by second. A NaN day drops all events of that set; an event exactly at the last
    // state is kept.
    auto after_stop = [&](double primary, double index, const double* row) {
        for (const auto& s : r.stops)
            if (s[0] == primary && s[1] == index &&
                (std::isnan(s[2]) || row[ORV_TOOLS_CONJUNCTION_TCA_DAY] > s[2] ||
                 (row[ORV_TOOLS_CONJUNCTION_TCA_DAY] == s[2] &&
                  row[ORV_TOOLS_CONJUNCTION_TCA_SECOND] > s[3])))
                return true;
        return false;
    };
    // Pointers into the rows of `parts`, so that sorting moves no rows; they stay valid because
    // `parts` is not changed here.
    std::vector<const double*> events;
    for (const Rows& p : parts)
        for (std::size_t k = 0; k < p.rows.size(); k += ORV_TOOLS_CONJUNCTION_FIELDS)
            events.push_back(&p.rows[k]);
    // Sorted by tca, then by the two indices, so that events at the same instant have a fixed
    // order whatever part they came from.
    std::sort(events.begin(), events.end(), [](const double* x, const double* y) {
        for (int i : {ORV_TOOLS_CONJUNCTION_TCA_OFFSET, ORV_TOOLS_CONJUNCTION_INDEX_1,
                      ORV_TOOLS_CONJUNCTION_INDEX_2})
            if (x[i] != y[i]) return x[i] < y[i];
        return false;
    });
    // With primaries, `index_1` belongs to their list and `index_2` to the catalogue. Index 3 can
    // thus mean two different sets, and the mark keeps the stop of one from dropping events of the
    // other.
    for (const double* e : events)
        if (!after_stop(with_primaries ? 1.0 : 0.0, e[ORV_TOOLS_CONJUNCTION_INDEX_1], e) &&
            !after_stop(0.0, e[ORV_TOOLS_CONJUNCTION_INDEX_2], e))
            r.rows.insert(r.rows.end(), e, e + ORV_TOOLS_CONJUNCTION_FIELDS);
    return r;
}

TEST(Conjunctions, PartsMergeIntoTheWholeScreeningBitForBit)
{
    const Fixture& f = fixture();
    Orv_tools_sets* primaries = nullptr;
    char message[256];
    {
        const std::vector<ElementSet> every_fifth = [&] {
            std::vector<ElementSet> v;
            for (std::size_t k = 0; k < f.list().size(); k += 5) v.push_back(f.list()[k]);
            return v;
        }();
        // Made directly with new, without reading a text, and so released with delete at the end
        // of the test.
        primaries = new Orv_tools_sets;
        primaries->list.sets = every_fifth;
    }
    for (const Orv_tools_sets* first : {static_cast<const Orv_tools_sets*>(nullptr),
                                        static_cast<const Orv_tools_sets*>(primaries)}) {
        Orv_tools_conjunctions* c = nullptr;
        ASSERT_EQ(Orv_tools_screen(f.library, f.sets, first, 72, 1, f.start.day, 0.0, k_window,
                                   5000.0, 0, &c, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        const Rows whole = rows_of(c);
        ASSERT_FALSE(whole.stops.empty());
        // The window's three blocks in 2 and 3 slabs, and in 4 (one empty).
        for (int32_t parts : {1, 2, 3, 4}) {
            std::vector<Rows> each;
            for (int32_t part = 0; part < parts; ++part) {
                ASSERT_EQ(Orv_tools_screen_part(f.library, f.sets, first, 72, 1, f.start.day, 0.0,
                                                k_window, 5000.0, part, parts, 2, &c, message,
                                                sizeof message),
                          ORV_TOOLS_OK)
                    << message;
                each.push_back(rows_of(c));
            }
            // These sets stay stopped: each is listed by one part alone.
            std::size_t listed = 0;
            // Counted before merging, because the merge drops repeated stops and would hide a set
            // listed by two parts.
            for (const Rows& p : each) listed += p.stops.size();
            EXPECT_EQ(listed, whole.stops.size()) << parts << " parts";
            const Rows m = merged(each, first != nullptr);
            // The sizes must agree before the bytes are compared, or the comparison would read
            // past the shorter list. Comparing bytes also lets the NaN of missing crossings match.
            ASSERT_EQ(m.rows.size(), whole.rows.size()) << parts << " parts";
            EXPECT_EQ(std::memcmp(m.rows.data(), whole.rows.data(), m.rows.size() * sizeof(double)),
                      0)
                << parts << " parts";
            ASSERT_EQ(m.stops.size(), whole.stops.size()) << parts << " parts";
            EXPECT_EQ(std::memcmp(m.stops.data(), whole.stops.data(),
                                  m.stops.size() * sizeof m.stops[0]),
                      0)
                << parts << " parts";
        }
        // The slab edges (at one and two hours) cut through events: some
        // have their crossings, some their whole run, in another slab.
        int crossed = 0;
        for (std::size_t k = 0; k < whole.rows.size(); k += ORV_TOOLS_CONJUNCTION_FIELDS) {
            const double* e = &whole.rows[k];
            // Seconds of the UTC day, which equal offsets here because the window starts at second
            // 0 and ends within the day.
            const double enter = e[ORV_TOOLS_CONJUNCTION_ENTER_SECOND],
                         exit = e[ORV_TOOLS_CONJUNCTION_EXIT_SECOND];
            for (double edge : {3600.0, 7200.0})
                crossed += (std::isnan(enter) || enter < edge) && (std::isnan(exit) || exit > edge);
        }
        // An event from 3590 s to 3610 s counts for the first edge, and a missing crossing counts
        // as lying beyond the edge on its side. Without such events the merge would not have been
        // tried where it is hardest.
        EXPECT_GT(crossed, 3);
    }
    delete primaries;
    Orv_tools_conjunctions* c = nullptr;
    // A part below zero, a part equal to the number of parts, and no parts at all.
    for (const auto& bad : {std::array<int32_t, 2>{-1, 2}, {2, 2}, {0, 0}}) {
        EXPECT_EQ(Orv_tools_screen_part(f.library, f.sets, nullptr, 72, 1, f.start.day, 0.0,
                                        k_window, 5000.0, bad[0], bad[1], 1, &c, message,
                                        sizeof message),
                  ORV_TOOLS_FAILED);
        EXPECT_EQ(c, nullptr);
        EXPECT_NE(std::strstr(message, "part"), nullptr) << message;
    }
}

TEST(Conjunctions, ByAddressFormGivesTheHandleFormsRows)
{
    const Fixture& f = fixture();
    const std::string text = screening_json(crowded_catalogue(k_hours));
    // The catalogue is generated again with the same length and written to a file, so the form
    // that reads a path sees the same sets as the handles. Binary mode keeps the text as
    // generated.
    const std::string path = std::string(ORV_TLE_TEST_TMP) + "/conjunctions_by_address.json";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    Orv_tools_conjunctions* c = nullptr;
    ASSERT_EQ(Orv_tools_screen(f.library, f.sets, nullptr, 72, 1, f.start.day, 0.0, k_window,
                               5000.0, 0, &c, nullptr, 0),
              ORV_TOOLS_OK);
    const std::int64_t n = Orv_tools_conjunctions_count(c);
    std::vector<double> expected(ORV_TOOLS_CONJUNCTION_FIELDS * n);
    Orv_tools_conjunctions_rows(c, expected.data());
    Orv_tools_conjunctions_free(c);

    // First with no room: the count alone; then with room for all.
    const int32_t gravity = 72, mode = 1, none = 0, size = 256;
    const double start[2] = {static_cast<double>(f.start.day), 0.0}, window = k_window,
                 threshold = 5000.0;
    // Both start at -1, so a call that left them unwritten would not pass for a success with a
    // count.
    int32_t found = -1, status = -1;
    char message[256];
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, path.c_str(), &gravity, &mode, start,
                                &window, &threshold, &none, &found, nullptr, &status, message,
                                &size);
    ASSERT_EQ(status, ORV_TOOLS_OK) << message;
    ASSERT_EQ(found, n);
    std::vector<double> rows(expected.size());
    // A copy, because `found` is written by the same call that reads the capacity through its
    // address.
    const int32_t capacity = found;
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, path.c_str(), &gravity, &mode, start,
                                &window, &threshold, &capacity, &found, rows.data(), &status,
                                message, &size);
    ASSERT_EQ(status, ORV_TOOLS_OK) << message;
    EXPECT_EQ(std::memcmp(rows.data(), expected.data(), rows.size() * sizeof(double)), 0);

    // Room for one row: the first, the rest untouched, the count of all.
    ASSERT_GT(n, 1);
    // Filled with a value that no first field of a row should hold, so that a write past the one
    // row allowed shows in the field right after it.
    std::vector<double> first(expected.size(), -7.0);
    const int32_t one = 1;
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, path.c_str(), &gravity, &mode, start,
                                &window, &threshold, &one, &found, first.data(), &status,
                                message, &size);
    ASSERT_EQ(status, ORV_TOOLS_OK) << message;
    EXPECT_EQ(found, n);
    EXPECT_EQ(std::memcmp(first.data(), expected.data(),
                          ORV_TOOLS_CONJUNCTION_FIELDS * sizeof(double)),
              0);
    EXPECT_EQ(first[ORV_TOOLS_CONJUNCTION_FIELDS], -7.0);

    // A file that cannot be read, and a window refused.
    const std::string missing = path + ".missing";
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, missing.c_str(), &gravity, &mode, start,
                                &window, &threshold, &none, &found, nullptr, &status, message,
                                &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    // `found` still held the count of the call before, so the zero shows that a failure resets it.
    EXPECT_EQ(found, 0);
    EXPECT_NE(std::strstr(message, ".missing"), nullptr) << message;
    const std::string folder = path.substr(0, path.rfind('/'));
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, folder.c_str(), &gravity, &mode, start,
                                &window, &threshold, &none, &found, nullptr, &status, message,
                                &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    // The message must begin with the path itself, followed by the reason.
    EXPECT_EQ(std::string(message).rfind(folder + ": ", 0), 0u) << message;
    const double backwards = -1.0;
    Orv_tools_conjunctions_file(ORV_TLE_LIBRARY_PATH, path.c_str(), &gravity, &mode, start,
                                &backwards, &threshold, &none, &found, nullptr, &status, message,
                                &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_NE(std::strstr(message, "length"), nullptr) << message;
}

}  // namespace
