// Conjunction screening in three stages, each bounded so that it drops no
// pair and no instant that could come within the threshold D:
//
// 1. Sampling. Every set is propagated on a coarse grid of the window
//    (step h <= k_step). A set that has no state at a sample stops there;
//    its last state is found by bisection to 1 ms and it is screened up to
//    it.
// 2. Filtering, per step [t_k, t_k + h]. Over the step, a set's position
//    departs from the chord between its two samples by at most
//    a_i h^2 / 8, a_i a bound on its acceleration (linear interpolation's
//    remainder). So if two sets come within D during the step, (a) their
//    chords' boxes, widened by a_i h^2 / 8 + D / 2 each, overlap, and (b)
//    the chord of their difference passes within D + (a_i + a_j) h^2 / 8 of
//    zero. A spatial grid finds the pairs of (a), and (b) is tested on
//    them; then the parabola through a third sample, which departs from
//    the difference by at most (j_i + j_j) 0.385 h^3 / 6, j_i a bound on
//    the derivative of the acceleration. a_i = 1.25 mu / r^2 and
//    j_i = 1.25 * 4 mu v / r^3 at the escape speed v of r, with r = 0.9
//    times the least of the set's sampled radii in the block and its mean
//    perigee, but not below the Earth's radius (the library marks a state
//    below it decayed): the gravity of the lowest point it can reach, with
//    room for the zonal and short-period terms (tests/host/screen/
//    conjunctions_test.cpp checks both bounds on the model). In the step
//    where a set stops, its box is that of the chord to its last state and
//    the step is kept for every pair of its box.
// 3. Refinement of each run of kept steps of a pair: the range is sampled
//    every k_substep or less; every local minimum of the samples whose
//    neighbouring chords may pass within the threshold (the bound of 2 on
//    the shorter step) is refined by Brent's search on the squared range
//    from the library's positions, to 0.25 ms; it is an event when its
//    range lies below D and it lies 1 ms or more inside the window and
//    each set's span of states. The crossings of D on each side are found
//    to 0.25 ms between the samples.
//
// A part (request.parts > 1) runs stages 1 and 2 over its slab of whole
// blocks only. A run that begins at the slab's first step is its own only
// when the step before is not kept for the pair; a run that reaches the
// slab's last step is followed, its two sets sampled on their own, through
// the steps after it that are kept. So every run is refined once, whole,
// on the same samples as without parts, and gives the same bits.
#include "screen/conjunctions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"

namespace {

constexpr double k_step = 60.0;          // coarse grid step, s, at most
constexpr double k_longest_window = 36525.0 * 86400.0;  // s: 100 years
constexpr int k_most_threads = 1024;
constexpr std::int64_t k_block = 60;     // coarse steps propagated at once
constexpr std::uint32_t k_swept_bucket = 12;  // a grid bucket of more boxes is swept
constexpr int k_parabola_chords = 8;     // chords the parabola test measures on
constexpr double k_epoch_margin = 10.0;  // s: no parabola this near a set's epoch
// Largest |(x + 1) x (x - 1)| on [0, 1], 2 / (3 sqrt 3), over 3!.
constexpr double k_cubic_factor = 0.38490017945975052 / 6.0;
constexpr double k_substep = 10.0;       // refinement sampling, s, at most
constexpr double k_time_tolerance = 5e-4;  // s: the searches' brackets end this wide
constexpr double k_edge = 1e-3;          // s: a minimum this near an edge is the edge's
constexpr double k_accel_margin = 1.25;  // over the gravity of the lowest radius
constexpr double k_radius_margin = 0.9;  // under the lowest radius

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Runs body(k, thread) for k < count on `threads` threads, each k once.
template <typename Body>
void in_parallel(std::size_t count, std::size_t threads, Body body)
{
    threads = std::max<std::size_t>(1, std::min(threads, count));
    std::atomic<std::size_t> next(0);
    auto worker = [&](std::size_t thread) {
        for (std::size_t k = next++; k < count; k = next++) body(k, thread);
    };
    if (threads == 1) {
        worker(0);
        return;
    }
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker, t);
    worker(0);
    for (std::thread& t : pool) t.join();
}

struct Vec {
    double x, y, z;
};
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

// Distance from the origin to the chord from d0 to d1.
double chord_distance(const Vec& d0, const Vec& d1)
{
    const Vec step = d1 - d0;
    const double length2 = dot(step, step);
    double s = length2 > 0.0 ? -dot(d0, step) / length2 : 0.0;
    s = std::min(1.0, std::max(0.0, s));
    return norm({d0.x + s * step.x, d0.y + s * step.y, d0.z + s * step.z});
}

// Distance from the origin of the parabola through d[0], d[1], d[2] at
// the steps -1, 0, 1 (after_step false) or 0, 1, 2 (true), over [0, 1]:
// the least distance of its chords between k_parabola_chords points, less
// the most the parabola departs from them (its second difference over
// 8 k_parabola_chords^2).
double parabola_distance(const Vec* d, bool after_step)
{
    const Vec second = {d[0].x - 2.0 * d[1].x + d[2].x, d[0].y - 2.0 * d[1].y + d[2].y,
                        d[0].z - 2.0 * d[1].z + d[2].z};
    const double n0 = after_step ? 0.0 : -1.0, n1 = n0 + 1.0, n2 = n0 + 2.0;
    Vec previous{0.0, 0.0, 0.0};
    double least = std::numeric_limits<double>::infinity();
    for (int m = 0; m <= k_parabola_chords; ++m) {
        const double x = static_cast<double>(m) / k_parabola_chords;
        const double l0 = (x - n1) * (x - n2) / 2.0, l1 = -(x - n0) * (x - n2),
                     l2 = (x - n0) * (x - n1) / 2.0;
        const Vec q = {l0 * d[0].x + l1 * d[1].x + l2 * d[2].x,
                       l0 * d[0].y + l1 * d[1].y + l2 * d[2].y,
                       l0 * d[0].z + l1 * d[1].z + l2 * d[2].z};
        if (m > 0) least = std::min(least, chord_distance(previous, q));
        previous = q;
    }
    return least - norm(second) / (8.0 * k_parabola_chords * k_parabola_chords);
}

// The screened sets: primaries first, then the catalogue.
struct Screen {
    const OrvFunctions* fn = nullptr;
    std::int32_t gravity_code = 0, mode_code = 0;
    double mu = 0.0;
    double radius = 0.0;             // the Earth's: no usable state lies below it
    std::vector<const ElementSet*> sets;
    std::vector<std::int64_t> catalog;  // their catalogue numbers
    std::size_t primaries = 0;       // sets [0, primaries) are primaries
    std::vector<double> offset;      // seconds from each set's epoch to the start
    double duration = 0.0, threshold = 0.0;
    std::int64_t steps = 0;          // coarse steps K
    double h = 0.0;                  // their length
    std::int64_t slab_first = 0;     // the first sample screened (a part's slab)

    double sample_time(std::int64_t k) const
    {
        return k == steps ? duration : static_cast<double>(k) * h;
    }

    bool pair_wanted(std::size_t a, std::size_t b) const
    {
        if (catalog[a] == catalog[b]) return false;
        return primaries == 0 || ((a < primaries) != (b < primaries));
    }
};

// Scratch of one thread's library calls.
struct Calls {
    std::vector<double> seconds, pos, vel;
    std::vector<std::int32_t> status;

    void size_for(std::size_t n)
    {
        if (seconds.size() >= n) return;
        seconds.resize(n);
        pos.resize(3 * n);
        vel.resize(3 * n);
        status.resize(n);
    }
};

// A point the screening can use: a state of finite position that has not
// decayed.
bool usable(std::int32_t status, const double* pos)
{
    return point_has_state(status) && status != 6 && std::isfinite(pos[0]) &&
           std::isfinite(pos[1]) && std::isfinite(pos[2]);
}

// Set `o` at times t[k] since the start, k < n, into calls.pos/vel/status;
// no osculating elements are formed (a null `elements`), which leaves the
// states as they are.
void propagate(const Screen& s, std::size_t o, const double* t, std::size_t n, Calls& calls)
{
    calls.size_for(n);
    for (std::size_t k = 0; k < n; ++k) calls.seconds[k] = s.offset[o] + t[k];
    const ElementSet& set = *s.sets[o];
    const std::int32_t init_mode = 1, count = static_cast<std::int32_t>(n);
    std::int32_t status = 0;
    s.fn->sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
               &set.mean_anomaly, &set.mean_motion, &set.bstar, &s.gravity_code, &s.mode_code,
               calls.seconds.data(), &count, calls.pos.data(), calls.vel.data(), nullptr,
               calls.status.data(), &status);
}

// One set at one time: position and velocity; false without a usable state.
bool state_at(const Screen& s, std::size_t o, double t, Vec& p, Vec& v, Calls& calls,
              std::int32_t* point_status = nullptr)
{
    propagate(s, o, &t, 1, calls);
    if (point_status != nullptr) *point_status = calls.status[0];
    if (!usable(calls.status[0], calls.pos.data())) return false;
    p = {calls.pos[0], calls.pos[1], calls.pos[2]};
    v = {calls.vel[0], calls.vel[1], calls.vel[2]};
    return true;
}

// The radius of the set's mean perigee, m.
double mean_perigee(const Screen& s, std::size_t o)
{
    const ElementSet& set = *s.sets[o];
    return std::cbrt(s.mu / (set.mean_motion * set.mean_motion)) * (1.0 - set.ecc);
}

// The lowest radius to bound a set with, from the least of its mean
// perigee and its sampled radii: never below the Earth's radius, since the
// library marks a state below it decayed.
double lowest_radius(const Screen& s, std::size_t o, double least_sampled)
{
    return std::max(s.radius, std::min(mean_perigee(s, o), least_sampled));
}

// The bound a_i on the acceleration of a set whose radius stays above
// k_radius_margin * lowest.
double accel_bound(const Screen& s, double lowest)
{
    const double r = k_radius_margin * lowest;
    return k_accel_margin * s.mu / (r * r);
}

// The bound j_i on the third derivative of its position: that of a
// gravitating body, 4 mu v / r^3, at the escape speed v of that radius,
// with the same margins.
double jerk_bound(const Screen& s, double lowest)
{
    const double r = k_radius_margin * lowest;
    return k_accel_margin * 4.0 * s.mu * std::sqrt(2.0 * s.mu / r) / (r * r * r);
}

// ------------------------------------------------------------------------
// Stage 1: sampling

// Each set's grid of one block, time-major: sample k of set o at
// pos[(k - first) * sets + o].
struct Block {
    std::int64_t first = 0, last = 0;  // samples first..last
    std::vector<Vec> pos;
    std::vector<double> accel;         // a_i over the block's steps
    std::vector<double> jerk;          // j_i, the same for the third derivative
};

struct SetSpan {
    std::int64_t fail = -1;            // first sample without a usable state; -1 none
    bool before = false;               // none at the sample before the slab either
    double end = 0.0;                  // s since the start: the last state
    Vec last{0.0, 0.0, 0.0};           // its position
    std::int32_t status = 0;           // the status that stopped it
};

// Bisects (t_good, t_bad) to the last usable state, to 1 ms.
void find_last_state(const Screen& s, std::size_t o, double good, double bad, SetSpan& span,
                     Calls& calls)
{
    Vec p, v;
    while (bad - good > k_time_tolerance) {
        const double mid = 0.5 * (good + bad);
        std::int32_t status = 0;
        if (state_at(s, o, mid, p, v, calls, &status)) good = mid;
        else {
            bad = mid;
            span.status = status;
        }
    }
    span.end = good;
    state_at(s, o, good, span.last, v, calls);
}

void sample_block(const Screen& s, Block& b, std::vector<SetSpan>& spans, std::size_t threads,
                  std::vector<Calls>& calls)
{
    const std::size_t n = static_cast<std::size_t>(b.last - b.first + 1), count = s.sets.size();
    b.pos.assign(n * count, Vec{0.0, 0.0, 0.0});
    b.accel.assign(count, 0.0);
    b.jerk.assign(count, 0.0);
    std::vector<double> times(n);
    for (std::size_t k = 0; k < n; ++k) times[k] = s.sample_time(b.first + static_cast<std::int64_t>(k));
    in_parallel(count, threads, [&](std::size_t o, std::size_t thread) {
        SetSpan& span = spans[o];
        if (span.fail >= 0) return;
        Calls& c = calls[thread];
        propagate(s, o, times.data(), n, c);
        double lowest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < n; ++k) {
            if (!usable(c.status[k], &c.pos[3 * k])) {
                span.fail = b.first + static_cast<std::int64_t>(k);
                span.status = c.status[k];
                Vec p, v;
                if (span.fail == 0) span.end = std::numeric_limits<double>::quiet_NaN();
                else if (span.fail == s.slab_first &&
                         !state_at(s, o, s.sample_time(span.fail - 1), p, v, c))
                    span.before = true;  // it stopped before the slab
                else find_last_state(s, o, s.sample_time(span.fail - 1), times[k], span, c);
                break;
            }
            const Vec p{c.pos[3 * k], c.pos[3 * k + 1], c.pos[3 * k + 2]};
            b.pos[k * count + o] = p;
            lowest = std::min(lowest, norm(p));
        }
        lowest = lowest_radius(s, o, lowest);
        b.accel[o] = accel_bound(s, lowest);
        b.jerk[o] = jerk_bound(s, lowest);
    });
}

// ------------------------------------------------------------------------
// Stage 2: filtering

struct Candidate {
    std::uint32_t a, b;   // sets, a < b
    std::uint32_t step;
};

bool operator<(const Candidate& x, const Candidate& y)
{
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.step < y.step;
}

// One thread's grid.
struct Grid {
    // A set's box over the step.
    struct Box {
        Vec lo, hi;
        std::uint32_t set;
        bool whole;          // the set has states over the whole step
    };
    // A box in one cell.
    struct Entry {
        std::uint64_t key;   // the cell
        std::uint32_t box;
    };
    std::vector<Box> boxes;
    std::vector<Entry> sorted;
    std::vector<double> extent;
    std::vector<std::uint32_t> starts, fill;
    std::vector<Candidate> found;
};

constexpr int k_key_bits = 21;
constexpr std::int64_t k_key_offset = std::int64_t(1) << (k_key_bits - 1);

// The cell of coordinate x, cells 1 / per_metre wide.
std::int64_t cell_of(double x, double per_metre)
{
    const double c = std::floor(x * per_metre);
    return static_cast<std::int64_t>(
        std::max(-double(k_key_offset), std::min(double(k_key_offset - 1), c)));
}

std::uint64_t key_of(std::int64_t ix, std::int64_t iy, std::int64_t iz)
{
    return (static_cast<std::uint64_t>(ix + k_key_offset) << (2 * k_key_bits)) |
           (static_cast<std::uint64_t>(iy + k_key_offset) << k_key_bits) |
           static_cast<std::uint64_t>(iz + k_key_offset);
}

// The pairs of step k (samples k and k + 1 of block b) that may come within
// the threshold, into g.found.
void filter_step(const Screen& s, const Block& b, const std::vector<SetSpan>& spans,
                 std::int64_t k, Grid& g)
{
    const std::size_t count = s.sets.size();
    const std::size_t row0 = static_cast<std::size_t>(k - b.first) * count, row1 = row0 + count;
    const double half = 0.5 * s.threshold, sag = s.h * s.h / 8.0;
    g.boxes.clear();
    g.extent.clear();
    // Each set's box over the step.
    for (std::size_t o = 0; o < count; ++o) {
        const SetSpan& span = spans[o];
        if (span.fail >= 0 && span.fail <= k) continue;
        Grid::Box box;
        box.set = static_cast<std::uint32_t>(o);
        // Its chord over the step, or to its last state in the step where it
        // stops (the step is then kept whole for the pairs of its box).
        const Vec& p0 = b.pos[row0 + o];
        box.whole = span.fail < 0 || span.fail > k + 1;
        const Vec& p1 = box.whole ? b.pos[row1 + o] : span.last;
        const double w = b.accel[o] * sag + half;
        box.lo = {std::min(p0.x, p1.x) - w, std::min(p0.y, p1.y) - w, std::min(p0.z, p1.z) - w};
        box.hi = {std::max(p0.x, p1.x) + w, std::max(p0.y, p1.y) + w, std::max(p0.z, p1.z) + w};
        g.boxes.push_back(box);
        g.extent.push_back(std::max({box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z}));
    }
    if (g.boxes.size() < 2) return;
    // Cells half as large again as most boxes: a box then lies in a few
    // cells (two boxes that overlap share at least one), and a cell holds
    // few boxes that do not overlap.
    const std::size_t q = g.extent.size() * 3 / 4;
    std::nth_element(g.extent.begin(), g.extent.begin() + static_cast<std::ptrdiff_t>(q), g.extent.end());
    const double per_metre = 1.0 / (1.5 * g.extent[q]);
    // Every box in each of its cells, bucketed by a hash of the cell, in
    // set order within a bucket: the cells are counted, then filled.
    int bits = 1;
    while ((std::size_t(1) << bits) < 4 * g.boxes.size()) ++bits;
    const std::size_t buckets = std::size_t(1) << bits;
    auto bucket_of = [&](std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    auto each_cell = [&](const Grid::Box& box, auto visit) {
        const std::int64_t x0 = cell_of(box.lo.x, per_metre), x1 = cell_of(box.hi.x, per_metre);
        const std::int64_t y0 = cell_of(box.lo.y, per_metre), y1 = cell_of(box.hi.y, per_metre);
        const std::int64_t z0 = cell_of(box.lo.z, per_metre), z1 = cell_of(box.hi.z, per_metre);
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t y = y0; y <= y1; ++y)
                for (std::int64_t z = z0; z <= z1; ++z) visit(key_of(x, y, z));
    };
    g.starts.assign(buckets + 1, 0);
    for (const Grid::Box& box : g.boxes)
        each_cell(box, [&](std::uint64_t key) { ++g.starts[bucket_of(key) + 1]; });
    for (std::size_t i = 0; i < buckets; ++i) g.starts[i + 1] += g.starts[i];
    g.sorted.resize(g.starts[buckets]);
    g.fill.assign(g.starts.begin(), g.starts.end() - 1);
    for (std::uint32_t i = 0; i < g.boxes.size(); ++i)
        each_cell(g.boxes[i], [&](std::uint64_t key) {
            g.sorted[g.fill[bucket_of(key)]++] = {key, i};
        });
    // The pairs of each cell: boxes that overlap, counted in the one cell
    // that holds the low corner of their overlap, then the chord test.
    // A crowded bucket is swept by its boxes' low x.
    for (std::size_t bk = 0; bk < buckets; ++bk) {
        const std::uint32_t end = g.starts[bk + 1];
        const bool swept = end - g.starts[bk] > k_swept_bucket;
        if (swept)
            std::sort(g.sorted.begin() + g.starts[bk], g.sorted.begin() + end,
                      [&](const Grid::Entry& x, const Grid::Entry& y) {
                          return g.boxes[x.box].lo.x < g.boxes[y.box].lo.x;
                      });
        for (std::uint32_t u = g.starts[bk]; u < end; ++u) {
            const Grid::Entry& eu = g.sorted[u];
            const Grid::Box& bu = g.boxes[eu.box];
            for (std::uint32_t v = u + 1; v < end; ++v) {
                const Grid::Entry& ev = g.sorted[v];
                const Grid::Box& bv = g.boxes[ev.box];
                if (swept && bv.lo.x > bu.hi.x) break;
                if (ev.key != eu.key) continue;
                if (bu.lo.x > bv.hi.x || bv.lo.x > bu.hi.x || bu.lo.y > bv.hi.y ||
                    bv.lo.y > bu.hi.y || bu.lo.z > bv.hi.z || bv.lo.z > bu.hi.z)
                    continue;
                if (key_of(cell_of(std::max(bu.lo.x, bv.lo.x), per_metre),
                           cell_of(std::max(bu.lo.y, bv.lo.y), per_metre),
                           cell_of(std::max(bu.lo.z, bv.lo.z), per_metre)) != eu.key)
                    continue;
                if (!s.pair_wanted(bu.set, bv.set)) continue;
                const std::uint32_t first = std::min(bu.set, bv.set), second = std::max(bu.set, bv.set);
                if (bu.whole && bv.whole) {
                    const Vec d0 = b.pos[row0 + bu.set] - b.pos[row0 + bv.set];
                    const Vec d1 = b.pos[row1 + bu.set] - b.pos[row1 + bv.set];
                    const double reach =
                        s.threshold + (b.accel[bu.set] + b.accel[bv.set]) * sag;
                    if (chord_distance(d0, d1) > reach * (1.0 + 1e-12) + 1e-3) continue;
                    // The parabola through a third sample, when both sets
                    // have one, departs from the path by at most
                    // (j_a + j_b) 0.385 h^3 / 6.
                    const bool after = k == b.first;
                    const std::int64_t third = after ? k + 2 : k - 1;
                    // The model's motion is not as smooth within seconds
                    // of a set's epoch (a high-drag set's position there
                    // departs from its neighbours' parabola by a metre):
                    // no parabola within k_epoch_margin of it.
                    const double t_lo = s.sample_time(std::min(third, k)) - k_epoch_margin,
                                 t_hi = s.sample_time(std::max(third, k + 1)) + k_epoch_margin;
                    const auto has_third = [&](std::uint32_t o) {
                        return (spans[o].fail < 0 || spans[o].fail > third) &&
                               (s.offset[o] + t_lo) * (s.offset[o] + t_hi) > 0.0;
                    };
                    if (third <= b.last && has_third(bu.set) && has_third(bv.set)) {
                        const std::size_t row = static_cast<std::size_t>(third - b.first) * count;
                        const Vec d[3] = {after ? d0 : b.pos[row + bu.set] - b.pos[row + bv.set],
                                          after ? d1 : d0,
                                          after ? b.pos[row + bu.set] - b.pos[row + bv.set] : d1};
                        const double wobble = (b.jerk[bu.set] + b.jerk[bv.set]) * k_cubic_factor *
                                              s.h * s.h * s.h;
                        if (parabola_distance(d, after) >
                            (s.threshold + wobble) * (1.0 + 1e-12) + 1e-3)
                            continue;
                    }
                }
                g.found.push_back({first, second, static_cast<std::uint32_t>(k)});
            }
        }
    }
}

// ------------------------------------------------------------------------
// Stage 3: refinement

struct Pair {
    const Screen* s;
    std::size_t a, b;
    Calls* calls;

    // |r_a - r_b|^2 at t; +inf where either set has no usable state.
    double range2_at(double t) const
    {
        Vec pa, va, pb, vb;
        if (!state_at(*s, a, t, pa, va, *calls) || !state_at(*s, b, t, pb, vb, *calls))
            return std::numeric_limits<double>::infinity();
        const Vec d = pa - pb;
        return dot(d, d);
    }
};

// Brent's search (parabolic steps through the last three points, golden
// sections where they fail) of the least squared range on [lo, hi], from
// x inside it with its value gx. Stops when x lies within 2 tol of both
// ends of the bracket, which holds the minimum.
double brent_minimum(const Pair& p, double lo, double hi, double x, double gx)
{
    const double golden = 0.3819660112501051, tol = 0.25 * k_time_tolerance;
    double w = x, v = x, gw = gx, gv = gx, d = 0.0, e = 0.0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double m = 0.5 * (lo + hi);
        if (std::fabs(x - m) <= 2.0 * tol - 0.5 * (hi - lo)) break;
        bool parabolic = false;
        if (std::fabs(e) > tol) {
            const double r = (x - w) * (gx - gv);
            double q = (x - v) * (gx - gw);
            double num = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) num = -num;
            else q = -q;
            const double previous = e;
            e = d;
            if (std::fabs(num) < std::fabs(0.5 * q * previous) && num > q * (lo - x) &&
                num < q * (hi - x)) {
                d = num / q;
                const double u = x + d;
                if (u - lo < 2.0 * tol || hi - u < 2.0 * tol) d = x < m ? tol : -tol;
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = (x < m ? hi : lo) - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : x + (d > 0.0 ? tol : -tol);
        const double gu = p.range2_at(u);
        if (gu <= gx) {
            if (u < x) hi = x;
            else lo = x;
            v = w, gv = gw, w = x, gw = gx, x = u, gx = gu;
        } else {
            if (u < x) lo = u;
            else hi = u;
            if (gu <= gw || w == x) {
                v = w, gv = gw, w = u, gw = gu;
            } else if (gu <= gv || v == x || v == w) {
                v = u, gv = gu;
            }
        }
    }
    return x;
}

// The crossing of the threshold between `above` (range >= D) and `below`
// (range < D), to k_time_tolerance: false position with the stalled end's
// value halved (Illinois), and a bisection whenever a step fails to halve
// the bracket.
double crossing(const Pair& p, double above, double below, double threshold)
{
    const double d2 = threshold * threshold;
    double ha = p.range2_at(above) - d2, hb = p.range2_at(below) - d2;
    int side = 0;
    bool bisect = false;
    while (std::fabs(below - above) > k_time_tolerance) {
        const double width = std::fabs(below - above);
        double t = bisect || !std::isfinite(ha) || !std::isfinite(hb)
                       ? 0.5 * (above + below)
                       : (above * hb - below * ha) / (hb - ha);
        if (!(t > std::min(above, below) && t < std::max(above, below))) t = 0.5 * (above + below);
        const double ht = p.range2_at(t) - d2;
        if (ht >= 0.0) {
            above = t, ha = ht;
            if (side == 1) hb *= 0.5;
            side = 1;
        } else {
            below = t, hb = ht;
            if (side == -1) ha *= 0.5;
            side = -1;
        }
        bisect = std::fabs(below - above) > 0.5 * width;
    }
    return 0.5 * (above + below);
}

struct Span {
    std::uint32_t a, b;
    std::int64_t first, last;   // steps first..last
};

void refine_span(const Screen& s, const SetSpan& ea, const SetSpan& eb, const Span& span,
                 Calls& calls, std::vector<double>& ranges, std::vector<Vec>& diff,
                 std::vector<Conjunction>& out)
{
    const double end = std::min({s.duration, ea.fail >= 0 ? ea.end : s.duration,
                                 eb.fail >= 0 ? eb.end : s.duration});
    const double t0 = s.sample_time(span.first);
    const double t1 = std::min(s.sample_time(span.last + 1), end);
    if (!(t1 > t0)) return;
    // The range sampled every k_substep or less.
    const std::size_t m = static_cast<std::size_t>(std::ceil((t1 - t0) / k_substep));
    const double step = (t1 - t0) / static_cast<double>(m);
    std::vector<double> times(m + 1);
    for (std::size_t j = 0; j <= m; ++j) times[j] = j == m ? t1 : t0 + static_cast<double>(j) * step;
    ranges.assign(m + 1, std::numeric_limits<double>::infinity());
    diff.assign(m + 1, Vec{0.0, 0.0, 0.0});
    // Positions of a, then the differences with b's; the lowest radius of
    // either bounds the pair's acceleration, as in the filter.
    double lowest = std::numeric_limits<double>::infinity();
    propagate(s, span.a, times.data(), m + 1, calls);
    std::vector<bool> has(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        has[j] = usable(calls.status[j], &calls.pos[3 * j]);
        diff[j] = {calls.pos[3 * j], calls.pos[3 * j + 1], calls.pos[3 * j + 2]};
        if (has[j]) lowest = std::min(lowest, norm(diff[j]));
    }
    propagate(s, span.b, times.data(), m + 1, calls);
    for (std::size_t j = 0; j <= m; ++j) {
        const Vec pb{calls.pos[3 * j], calls.pos[3 * j + 1], calls.pos[3 * j + 2]};
        if (!has[j] || !usable(calls.status[j], &calls.pos[3 * j])) continue;
        lowest = std::min(lowest, norm(pb));
        diff[j] = diff[j] - pb;
        ranges[j] = norm(diff[j]);
    }
    const double accel =
        accel_bound(s, std::min(lowest_radius(s, span.a, lowest), lowest_radius(s, span.b, lowest)));
    const double reach = s.threshold + 2.0 * accel * step * step / 8.0;
    const Pair pair{&s, span.a, span.b, &calls};
    double last_tca = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j <= m; ++j) {
        // A local minimum of the samples...
        if (!std::isfinite(ranges[j])) continue;
        if (j > 0 && !(ranges[j] <= ranges[j - 1])) continue;
        if (j < m && !(ranges[j] <= ranges[j + 1])) continue;
        const std::size_t lo = j > 0 ? j - 1 : 0, hi = j < m ? j + 1 : m;
        // ... that one of its chords may bring within the threshold.
        const bool near = ranges[j] <= reach ||
                          (j > 0 && std::isfinite(ranges[lo]) &&
                           chord_distance(diff[lo], diff[j]) <= reach) ||
                          (j < m && std::isfinite(ranges[hi]) &&
                           chord_distance(diff[j], diff[hi]) <= reach);
        if (!near) continue;
        const double tca = brent_minimum(pair, times[lo], times[hi], times[j], ranges[j] * ranges[j]);
        if (tca < k_edge || tca > end - k_edge) continue;
        if (tca - last_tca < k_edge) continue;
        Vec p1, v1, p2, v2;
        if (!state_at(s, span.a, tca, p1, v1, calls) || !state_at(s, span.b, tca, p2, v2, calls))
            continue;
        const double range = norm(p1 - p2);
        if (!(range < s.threshold)) continue;
        last_tca = tca;
        Conjunction c;
        c.index_1 = span.a;
        c.index_2 = span.b - s.primaries;
        c.tca = tca;
        c.range = range;
        c.relative_speed = norm(v1 - v2);
        c.days_since_epoch_1 = (s.offset[span.a] + tca) / 86400.0;
        c.days_since_epoch_2 = (s.offset[span.b] + tca) / 86400.0;
        // The crossings: between the nearest samples at or above D on each
        // side; none when the span begins or ends below D (an edge of the
        // window or of a set's states).
        for (std::size_t i = j + 1; i-- > 0;) {
            if (times[i] < tca && ranges[i] >= s.threshold) {
                c.enter = crossing(pair, times[i], std::min(times[i + 1], tca), s.threshold);
                break;
            }
        }
        for (std::size_t i = j; i <= m; ++i) {
            if (times[i] > tca && ranges[i] >= s.threshold) {
                c.exit = crossing(pair, times[i], std::max(times[i - 1], tca), s.threshold);
                break;
            }
        }
        out.push_back(c);
    }
}

// ------------------------------------------------------------------------
// A part: a slab of whole blocks, and the runs that cross its edges

// The screen of a pair's two sets alone (a first), on the whole window's
// grid. A set's bounds in a block come from its own samples, so
// filter_step keeps the pair at a step exactly when the screen of every
// set does.
Screen pair_screen(const Screen& s, std::size_t a, std::size_t b)
{
    Screen two;
    two.fn = s.fn;
    two.gravity_code = s.gravity_code;
    two.mode_code = s.mode_code;
    two.mu = s.mu;
    two.radius = s.radius;
    two.sets = {s.sets[a], s.sets[b]};
    two.catalog = {s.catalog[a], s.catalog[b]};
    two.primaries = a < s.primaries ? 1 : 0;
    two.offset = {s.offset[a], s.offset[b]};
    two.duration = s.duration;
    two.threshold = s.threshold;
    two.steps = s.steps;
    two.h = s.h;
    return two;
}

// A pair followed step by step beyond a slab, its two sets sampled a
// block at a time as the screening samples them.
struct PairWalk {
    Screen two;
    std::vector<SetSpan> spans{2};
    Block block;
    Grid grid;
    std::vector<Calls> calls{1};

    // Whether the screening keeps the pair at step k.
    bool kept(std::int64_t k)
    {
        const std::int64_t first = k / k_block * k_block;
        if (block.pos.empty() || block.first != first) {
            block.first = first;
            block.last = std::min(first + k_block, two.steps);
            sample_block(two, block, spans, 1, calls);
        }
        grid.found.clear();
        filter_step(two, block, spans, k, grid);
        return !grid.found.empty();
    }
};

// The run of a slab [k0, k1) as the whole screening has it: false when it
// began before the slab (the slab before holds it); otherwise extended,
// with its sets' spans, through the steps after the slab that continue it.
bool whole_run(const Screen& s, std::int64_t k0, std::int64_t k1, Span& run, SetSpan& ea,
               SetSpan& eb)
{
    const bool begins_at_edge = k0 > 0 && run.first == k0;
    const bool ends_at_edge = k1 < s.steps && run.last + 1 == k1;
    if (!begins_at_edge && !ends_at_edge) return true;
    PairWalk walk;
    walk.two = pair_screen(s, run.a, run.b);
    if (begins_at_edge && walk.kept(k0 - 1)) return false;
    if (ends_at_edge) {
        walk.spans = {ea, eb};
        walk.block = Block();
        while (run.last + 1 < s.steps && walk.kept(run.last + 1)) ++run.last;
        ea = walk.spans[0];
        eb = walk.spans[1];
    }
    return true;
}

}  // namespace

bool screen_conjunctions(const OrvFunctions& fn, const std::vector<ElementSet>& sets,
                         const std::vector<ElementSet>* primaries,
                         const ScreeningRequest& request, Screening& result, std::string& error)
{
    result = Screening();
    if (!(request.duration > 0.0) || !(request.duration <= k_longest_window)) {
        error = "the window's length must be positive and at most 100 years";
        return false;
    }
    if (!(request.threshold > 0.0) || !std::isfinite(request.threshold)) {
        error = "the threshold must be positive and finite";
        return false;
    }
    if (request.parts < 1 || request.part < 0 || request.part >= request.parts) {
        error = "part " + std::to_string(request.part) + " of " + std::to_string(request.parts) +
                ": expected 0 <= part < parts";
        return false;
    }
    Screen s;
    s.fn = &fn;
    s.gravity_code = request.gravity_code;
    s.mode_code = request.mode_code;
    double j2 = 0.0, j3 = 0.0, j4 = 0.0;
    std::int32_t status = 0;
    fn.getconst(&request.gravity_code, &s.radius, &s.mu, &j2, &j3, &j4, &status);
    {
        // A call of no points answers for both codes.
        std::string refused;
        if (status != 0 ||
            !propagate_sets(fn, {}, request.gravity_code, request.mode_code, TimeList(), 1,
                            nullptr, nullptr, nullptr, nullptr, refused)) {
            error = "the library refused gravity code " + std::to_string(request.gravity_code) +
                    " or mode code " + std::to_string(request.mode_code);
            return false;
        }
    }
    if (primaries != nullptr)
        for (const ElementSet& set : *primaries) s.sets.push_back(&set);
    s.primaries = s.sets.size();
    for (const ElementSet& set : sets) s.sets.push_back(&set);
    if (s.sets.size() >= std::numeric_limits<std::uint32_t>::max()) {
        error = "too many element sets";
        return false;
    }
    for (const ElementSet* set : s.sets) {
        s.offset.push_back(seconds_since_epoch(*set, request.start.day, request.start.second));
        s.catalog.push_back(set->catalog_number);
    }
    s.duration = request.duration;
    s.threshold = request.threshold;
    s.steps = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(s.duration / k_step)));
    s.h = s.duration / static_cast<double>(s.steps);
    // The part's slab: steps [k0, k1), its share of the whole blocks.
    const std::int64_t blocks = (s.steps + k_block - 1) / k_block;
    const std::int64_t k0 = blocks * request.part / request.parts * k_block;
    const std::int64_t k1 =
        std::min(s.steps, blocks * (request.part + 1) / request.parts * k_block);
    s.slab_first = k0;

    const std::size_t threads = static_cast<std::size_t>(
        std::min(k_most_threads, request.jobs > 0 ? request.jobs : usable_processors()));
    std::vector<Calls> calls(threads);
    std::vector<Grid> grids(threads);
    std::vector<SetSpan> spans(s.sets.size());

    // Stages 1 and 2, a block of steps at a time.
    Block block;
    for (std::int64_t first = k0; first < k1; first += k_block) {
        block.first = first;
        block.last = std::min(first + k_block, s.steps);
        const Clock::time_point t0 = Clock::now();
        sample_block(s, block, spans, threads, calls);
        const Clock::time_point t1 = Clock::now();
        in_parallel(static_cast<std::size_t>(block.last - block.first), threads,
                    [&](std::size_t k, std::size_t thread) {
                        filter_step(s, block, spans, block.first + static_cast<std::int64_t>(k),
                                    grids[thread]);
                    });
        const Clock::time_point t2 = Clock::now();
        result.cost.sampling += seconds_between(t0, t1);
        result.cost.filtering += seconds_between(t1, t2);
    }

    // The kept steps of each pair, in runs of consecutive steps.
    const Clock::time_point t3 = Clock::now();
    std::vector<Candidate> found;
    for (Grid& g : grids) {
        found.insert(found.end(), g.found.begin(), g.found.end());
        g = Grid();
    }
    std::sort(found.begin(), found.end());
    std::vector<Span> runs;
    for (const Candidate& c : found) {
        if (!runs.empty() && runs.back().a == c.a && runs.back().b == c.b &&
            runs.back().last + 1 == c.step)
            runs.back().last = c.step;
        else
            runs.push_back({c.a, c.b, c.step, c.step});
    }
    result.cost.candidates = found.size();
    result.cost.spans = runs.size();
    found = std::vector<Candidate>();

    // Stage 3, each run on its own, so that the events do not depend on the
    // threads.
    std::vector<std::vector<Conjunction>> per_run(runs.size());
    std::vector<std::vector<double>> ranges(threads);
    std::vector<std::vector<Vec>> positions(threads);
    in_parallel(runs.size(), threads, [&](std::size_t r, std::size_t thread) {
        Span run = runs[r];
        SetSpan ea = spans[run.a], eb = spans[run.b];
        if (whole_run(s, k0, k1, run, ea, eb))
            refine_span(s, ea, eb, run, calls[thread], ranges[thread], positions[thread],
                        per_run[r]);
    });
    for (const std::vector<Conjunction>& events : per_run)
        result.events.insert(result.events.end(), events.begin(), events.end());
    std::sort(result.events.begin(), result.events.end(),
              [](const Conjunction& x, const Conjunction& y) {
                  if (x.tca != y.tca) return x.tca < y.tca;
                  if (x.index_1 != y.index_1) return x.index_1 < y.index_1;
                  return x.index_2 < y.index_2;
              });
    result.cost.refining = seconds_between(t3, Clock::now());

    for (std::size_t o = 0; o < s.sets.size(); ++o) {
        if (spans[o].fail < 0 || spans[o].before) continue;
        ScreeningStop stop;
        stop.primary = o < s.primaries;
        stop.index = stop.primary ? o : o - s.primaries;
        stop.last_state = spans[o].end;
        stop.point_status = spans[o].status;
        result.stops.push_back(stop);
    }
    return true;
}
