#include "frames/passes.h"

#include <algorithm>
#include <cmath>

#include <erfam.h>

#include "frames/frames.h"
#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"
#include "write/row_format.h"

namespace {

// An excursion above the minimum elevation by no more than this may be
// missed: half the 0.1 deg promised, a margin for the rounding of the bound.
constexpr double k_missable = 0.05 * ERFA_DD2R;
// Coarse samples per orbital period, and their bounds, s.
constexpr double k_samples_per_period = 40.0;
constexpr double k_longest_step = 3600.0;
constexpr double k_shortest_coarse_step = 1.0;
// No interval is split below this length, s.
constexpr double k_shortest_split = 1e-3;
// Rise and set to this width of their bracket, s; culmination to this.
constexpr double k_crossing_width = 1e-3;
constexpr double k_culmination_width = 0.1;
// The greatest speed over the Earth from the elements is a bound only up
// to the model's perturbations: this factor covers them.
constexpr double k_speed_margin = 1.25;
// Ranges below this, m, are not trusted to bound the elevation's rate.
constexpr double k_least_range = 1000.0;
// An elevation that changes faster than this times the bound is no orbit's.
constexpr double k_impossible = 2.0;
// Golden section: 2 - the golden ratio.
const double k_golden = (3.0 - std::sqrt(5.0)) / 2.0;

// The most samples a chunk of the window may hold once refined: with the
// chunk's coarse steps (PassSearch::chunk_steps), the scratch memory of a
// search, whatever the window. A chunk that would hold more is searched in
// eighths; a single coarse interval that would is not the sky of an orbit.
constexpr std::size_t k_most_chunk_samples = 524288;
// The most coarse steps a window may hold (a low orbit's 100 years are 2.3e7):
// a set of a period under a few minutes is not searched for a century.
constexpr double k_most_intervals = 5e7;

struct Sample {
    double w = 0.0;       // s after the window's start
    bool state = false;   // the point has a state
    double el = -ERFA_DPI / 2.0;
    double az = 0.0;
    double range = 0.0;
};

// The satellite in the observer's sky, at times counted from the window's start.
class Sky {
public:
    Sky(const PassSearch& search, const ElementSet& set) : search_(search), set_(set) {}

    // Fills in the samples at the times `w` of `todo`, in one call of the
    // library with the times ordered away from the epoch, so that a
    // resonant set's integrator steps on from each to the next.
    void compute(const std::vector<Sample*>& todo)
    {
        const std::size_t n = todo.size();
        if (n == 0) return;
        tsince_.resize(n);
        order_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const UtcInstant t = instant(todo[k]->w);
            tsince_[k] = seconds_since_epoch(set_, t.day, t.second);
            order_[k] = k;
        }
        std::sort(order_.begin(), order_.end(), [&](std::size_t i, std::size_t j) {
            const double a = tsince_[i], b = tsince_[j];
            if ((a < 0.0) != (b < 0.0)) return a < 0.0;
            return std::fabs(a) < std::fabs(b);
        });
        times_.resize(n);
        for (std::size_t k = 0; k < n; ++k) times_[k] = tsince_[order_[k]];
        pos_.resize(3 * n);
        vel_.resize(3 * n);
        elements_.resize(6 * n);
        point_status_.resize(n);
        const std::int32_t init_mode = 1, count = static_cast<std::int32_t>(n);
        std::int32_t status = 0;
        search_.fn->sgp4(&init_mode, &set_.epoch, &set_.ecc, &set_.incl, &set_.argp,
                         &set_.raan, &set_.mean_anomaly, &set_.mean_motion, &set_.bstar,
                         &search_.gravity_code, &search_.mode_code, times_.data(), &count,
                         pos_.data(), vel_.data(), elements_.data(), point_status_.data(),
                         &status);
        for (std::size_t k = 0; k < n; ++k) look(*todo[order_[k]], k);
    }

    UtcInstant instant(double w) const
    {
        return normalised(search_.start.day, search_.start.second + w);
    }

    // The greatest speed over the Earth seen so far, m/s.
    double speed_seen() const { return speed_; }

    const StateLoss& loss() const { return loss_; }

private:
    // Sample `s` from point k of the last call.
    void look(Sample& s, std::size_t k)
    {
        const double* pos = &pos_[3 * k];
        const double* vel = &vel_[3 * k];
        s.state = false;
        s.el = -ERFA_DPI / 2.0;
        s.az = 0.0;
        s.range = 0.0;
        LookAngles a;
        if (point_has_state(point_status_[k])) {
            const UtcInstant t = instant(s.w);
            // find_passes has checked that the table covers the window.
            EopValues eop;
            std::string unused;
            if (search_.eop != nullptr) search_.eop->values_at(t, eop, unused);
            double r[3], v[3];
            teme_to_itrf(t, eop, pos, vel, r, v);
            a = look_angles(search_.observer, r, v);
            s.state = std::isfinite(a.el) && std::isfinite(a.az) && std::isfinite(a.range);
            if (s.state) {
                speed_ = std::max(speed_, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
                s.el = a.el;
                s.az = a.az;
                s.range = a.range;
                return;
            }
        }
        if (!loss_.lost || s.w < lost_w_) {
            loss_.lost = true;
            loss_.at = instant(s.w);
            loss_.point_status = point_has_state(point_status_[k]) ? 0 : point_status_[k];
            lost_w_ = s.w;
        }
    }

    const PassSearch& search_;
    const ElementSet& set_;
    double speed_ = 0.0;
    StateLoss loss_;
    double lost_w_ = 0.0;
    // Scratch of a call, kept from call to call.
    std::vector<double> tsince_, times_, pos_, vel_, elements_;
    std::vector<std::size_t> order_;
    std::vector<std::int32_t> point_status_;
};

// A crossing of the minimum elevation being bracketed: `up` above it, `down` not.
struct Crossing {
    Sample up, down;
    Sample at;         // the crossing, once found
    bool cut = false;  // `down` is a point without a state
};

// The highest point of a pass being searched for by golden section, between lo and hi.
struct Culmination {
    std::size_t pass = 0;  // its index in the list of passes
    Sample top, left, right;
    double lo = 0.0, hi = 0.0;
};

class Search {
public:
    Search(const PassSearch& search, const ElementSet& set, double speed_bound)
        : search_(search), sky_(search, set), speed_bound_(speed_bound)
    {
    }

    bool above(const Sample& s) const { return s.state && s.el > search_.min_elevation; }

    void compute(const std::vector<Sample*>& todo) { sky_.compute(todo); }

    enum class Refined {
        done,
        too_many,  // the samples would exceed k_most_chunk_samples
        no_orbit,  // the elevation changed faster than the bound allows
    };

    // Splits the intervals between consecutive samples of `samples`, in
    // order, until none is left unsettled: each round halves every
    // unsettled interval at once.
    Refined refine(std::vector<Sample>& samples)
    {
        std::vector<char> open(samples.size(), 1), next_open;
        std::vector<Sample> next;
        std::vector<Sample*> todo;
        for (;;) {
            next.clear();
            next_open.clear();
            std::vector<std::size_t> added;
            for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
                const Sample& a = samples[k];
                const Sample& b = samples[k + 1];
                next.push_back(a);
                const Interval i = open[k] ? judge(a, b) : Interval::settled;
                if (i == Interval::impossible) return Refined::no_orbit;
                if (i == Interval::open) {
                    next_open.push_back(1);
                    Sample m;
                    m.w = 0.5 * (a.w + b.w);
                    added.push_back(next.size());
                    next.push_back(m);
                    next_open.push_back(1);
                } else {
                    next_open.push_back(0);
                }
            }
            if (added.empty()) return Refined::done;
            if (next.size() + 1 > k_most_chunk_samples) return Refined::too_many;
            next.push_back(samples.back());
            next_open.push_back(0);
            todo.clear();
            for (std::size_t k : added) todo.push_back(&next[k]);
            sky_.compute(todo);
            samples.swap(next);
            open.swap(next_open);
        }
    }

    // Brackets every crossing to k_crossing_width by bisection, all at
    // once, then takes the sample at the middle of each bracket.
    void cross(std::vector<Crossing>& crossings)
    {
        std::vector<Sample> mid(crossings.size());
        std::vector<Sample*> todo;
        for (;;) {
            todo.clear();
            for (std::size_t k = 0; k < crossings.size(); ++k) {
                const Crossing& c = crossings[k];
                if (std::fabs(c.up.w - c.down.w) <= k_crossing_width) continue;
                mid[k].w = 0.5 * (c.up.w + c.down.w);
                todo.push_back(&mid[k]);
            }
            if (todo.empty()) break;
            sky_.compute(todo);
            for (Sample* m : todo) {
                Crossing& c = crossings[static_cast<std::size_t>(m - mid.data())];
                (above(*m) ? c.up : c.down) = *m;
            }
        }
        todo.clear();
        for (Crossing& c : crossings) {
            c.cut = !c.down.state;
            c.at.w = 0.5 * (c.up.w + c.down.w);
            todo.push_back(&c.at);
        }
        sky_.compute(todo);
    }

    // The highest point of every pass to k_culmination_width, by golden
    // section, all at once.
    void culminate(std::vector<Culmination>& jobs)
    {
        std::vector<Sample*> todo;
        for (Culmination& j : jobs) {
            j.left.w = j.lo + k_golden * (j.hi - j.lo);
            j.right.w = j.hi - k_golden * (j.hi - j.lo);
            todo.push_back(&j.left);
            todo.push_back(&j.right);
        }
        sky_.compute(todo);
        std::vector<Culmination*> active;
        for (;;) {
            todo.clear();
            active.clear();
            for (Culmination& j : jobs) {
                if (!(j.hi - j.lo > k_culmination_width)) continue;
                if (j.left.el >= j.right.el) {
                    j.hi = j.right.w;
                    j.right = j.left;
                    j.left.w = j.lo + k_golden * (j.hi - j.lo);
                    todo.push_back(&j.left);
                } else {
                    j.lo = j.left.w;
                    j.left = j.right;
                    j.right.w = j.hi - k_golden * (j.hi - j.lo);
                    todo.push_back(&j.right);
                }
                active.push_back(&j);
            }
            if (todo.empty()) return;
            sky_.compute(todo);
            for (Culmination* j : active) {
                if (j->left.el > j->top.el) j->top = j->left;
                if (j->right.el > j->top.el) j->top = j->right;
            }
        }
    }

    UtcInstant instant(double w) const { return sky_.instant(w); }

    const StateLoss& loss() const { return sky_.loss(); }

private:
    enum class Interval { settled, open, impossible };

    // Whether the interval between a and b can hide a pass or a crossing.
    Interval judge(const Sample& a, const Sample& b) const
    {
        const double h = b.w - a.w;
        if (!(h > k_shortest_split) || (!a.state && !b.state)) return Interval::settled;
        if (!a.state || !b.state) return Interval::open;
        // A speed over the Earth, or an elevation changing, much faster than
        // the elements allow is no orbit's (an Earth orientation of no
        // Earth), whose splitting would never end.
        const double seen = k_speed_margin * sky_.speed_seen();
        if (speed_bound_ > 0.0 && !(seen <= k_impossible * speed_bound_))
            return Interval::impossible;
        const double speed = std::max(speed_bound_, seen);
        const double least_range = 0.5 * (a.range + b.range - speed * h);
        if (!(least_range > k_least_range)) return Interval::open;
        // The elevation changes no faster than the line of sight turns.
        const double rate = speed / least_range;
        if (speed_bound_ > 0.0 && std::fabs(b.el - a.el) > k_impossible * rate * h + 1e-6)
            return Interval::impossible;
        const double min = search_.min_elevation;
        return rate * h <= std::fabs(a.el - min) + std::fabs(b.el - min) + 2.0 * k_missable
                   ? Interval::settled
                   : Interval::open;
    }

    const PassSearch& search_;
    Sky sky_;
    double speed_bound_;
};

// Passes from the samples of a search, taken in time order one at a time
// with the crossings between them: only the pass under way is kept, with
// its best sample and that sample's neighbours, which bracket its
// culmination, searched for later.
class PassList {
public:
    PassList(const Search& search, std::vector<Pass>& passes,
             std::vector<Culmination>& culminations)
        : search_(search), passes_(passes), culminations_(culminations)
    {
    }

    void first(const Sample& x, bool above)
    {
        in_pass_ = above;
        if (in_pass_) begin(x, x.w, PassEdge::window);
        previous_ = x;
    }

    // The next sample, `above` the minimum elevation or not; `c` the
    // crossing from the sample before when that one was on the other side.
    void next(const Sample& x, bool above, const Crossing* c)
    {
        if (c != nullptr) {
            const PassEdge edge = c->cut ? PassEdge::failure : PassEdge::crossing;
            if (!in_pass_) {
                begin(x, c->at.w, edge);
                pass_.rise = instant(c->at.w);
                pass_.rise_az = c->at.az;
            } else {
                pass_.ends = edge;
                pass_.set = instant(c->at.w);
                pass_.set_az = c->at.az;
                close(c->at.w);
            }
            in_pass_ = !in_pass_;
        } else if (in_pass_ && above) {
            if (x.el > best_.el) {
                lo_ = previous_.w;
                best_ = x;
                hi_known_ = false;
            } else if (!hi_known_) {
                hi_ = x.w;
                hi_known_ = true;
            }
        }
        previous_ = x;
    }

    // The pass still under way at the window's stop `end`.
    void last(double end)
    {
        if (in_pass_) close(end);
    }

private:
    UtcInstant instant(double w) const { return search_.instant(w); }

    void begin(const Sample& x, double lo, PassEdge edge)
    {
        pass_ = Pass();
        pass_.begins = edge;
        best_ = x;
        lo_ = lo;
        hi_known_ = false;
    }

    void close(double end)
    {
        Culmination j;
        j.pass = passes_.size();
        j.top = best_;
        j.lo = lo_;
        j.hi = hi_known_ ? hi_ : end;
        culminations_.push_back(j);
        passes_.push_back(pass_);
    }

    const Search& search_;
    std::vector<Pass>& passes_;
    std::vector<Culmination>& culminations_;
    bool in_pass_ = false;
    Pass pass_;
    Sample previous_;
    Sample best_;
    double lo_ = 0.0, hi_ = 0.0;
    bool hi_known_ = false;
};

// Fills in the culminations found into their passes.
void put_culminations(Search& s, std::vector<Culmination>& jobs, std::vector<Pass>& passes)
{
    s.culminate(jobs);
    for (const Culmination& j : jobs) {
        passes[j.pass].culmination = s.instant(j.top.w);
        passes[j.pass].culmination_el = j.top.el;
    }
    jobs.clear();
}

}  // namespace

double greatest_speed(const ElementSet& set, double mu)
{
    // At perigee, plus the Earth's rotation at apogee's distance.
    const double n = set.mean_motion;
    const double a = std::cbrt(mu / (n * n));
    const double e = set.ecc;
    const double speed = k_speed_margin * (std::sqrt(mu / a * (1.0 + e) / (1.0 - e)) +
                                           k_earth_rate * a * (1.0 + e));
    return std::isfinite(speed) && speed > 0.0 ? speed : 0.0;
}

double coarse_step(const ElementSet& set)
{
    return 2.0 * ERFA_DPI / set.mean_motion / k_samples_per_period;
}

bool find_passes(const PassSearch& search, const ElementSet& set, std::vector<Pass>& passes,
                 StateLoss& loss, std::string& error)
{
    loss = StateLoss();
    const double window = static_cast<double>(search.stop.day - search.start.day) * 86400.0 +
                          (search.stop.second - search.start.second);
    if (!(window >= 0.0)) {
        error = "the window's stop " + format_iso_datetime(search.stop) + " is before its start " +
                format_iso_datetime(search.start);
        return false;
    }
    if (window > k_longest_pass_window_days * 86400.0) {
        error = "the window from " + format_iso_datetime(search.start) + " to " +
                format_iso_datetime(search.stop) + " is longer than the " +
                std::to_string(static_cast<int>(k_longest_pass_window_days)) +
                " days (100 years) a pass search takes";
        return false;
    }
    if (!(std::fabs(search.min_elevation) <= ERFA_DPI / 2.0)) {
        char text[k_number_text_size];
        const double deg = search.min_elevation * ERFA_DR2D;
        const std::string value(text, write_shortest(deg, text));
        error = std::isfinite(deg) ? "the minimum elevation " + value +
                                         " deg is not in [-90, 90] degrees"
                                   : "the minimum elevation is not finite (" + value + ")";
        return false;
    }
    if (search.eop != nullptr) {
        EopValues unused;
        if (!search.eop->values_at(search.start, unused, error) ||
            !search.eop->values_at(search.stop, unused, error))
            return false;
    }
    double radius = 0.0, mu = 0.0, j2 = 0.0, j3 = 0.0, j4 = 0.0;
    std::int32_t status = 0;
    search.fn->getconst(&search.gravity_code, &radius, &mu, &j2, &j3, &j4, &status);
    const std::int32_t init_mode = 1, none = 0;
    const double zero = 0.0;
    if (status == 0)
        search.fn->sgp4(&init_mode, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero,
                        &search.gravity_code, &search.mode_code, &zero, &none, nullptr, nullptr,
                        nullptr, nullptr, &status);
    if (status != 0) {
        error = "the library refused gravity code " + std::to_string(search.gravity_code) +
                " or mode code " + std::to_string(search.mode_code);
        return false;
    }

    const double speed = greatest_speed(set, mu);
    double step = std::clamp(coarse_step(set), k_shortest_coarse_step, k_longest_step);
    if (!std::isfinite(step)) step = k_longest_step;

    Search s(search, set, speed);
    passes.clear();
    std::vector<Culmination> culminations;
    PassList list(s, passes, culminations);
    if (window / step > k_most_intervals) {
        char text[k_number_text_size];
        error = "the window of " + format_iso_datetime(search.start) + " to " +
                format_iso_datetime(search.stop) + " holds more than 5e7 of the search's steps of " +
                std::string(text, write_shortest(step, text)) +
                " s for this orbit: search shorter windows";
        return false;
    }
    const std::size_t intervals =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(window / step)));
    std::vector<Sample> samples(1);
    std::vector<Sample*> todo{&samples[0]};
    std::vector<Crossing> crossings;
    s.compute(todo);
    Sample previous = samples[0];
    list.first(previous, s.above(previous));
    // Coarse intervals of the next chunk: an eighth while a chunk's samples
    // would exceed k_most_chunk_samples, grown back after.
    const std::size_t chunk_steps = std::max<std::size_t>(1, search.chunk_steps);
    std::size_t chunk = chunk_steps;
    for (std::size_t k0 = 0; k0 < intervals && window > 0.0;) {
        // The chunk's coarse samples, after the last sample of the chunk before.
        const std::size_t k1 = std::min(intervals, k0 + chunk);
        samples.assign(1, previous);
        for (std::size_t k = k0 + 1; k <= k1; ++k) {
            Sample x;
            x.w = k == intervals ? window
                                 : window * static_cast<double>(k) / static_cast<double>(intervals);
            samples.push_back(x);
        }
        todo.clear();
        for (std::size_t k = 1; k < samples.size(); ++k) todo.push_back(&samples[k]);
        s.compute(todo);
        const Search::Refined refined = s.refine(samples);
        if (refined == Search::Refined::too_many && k1 - k0 > 1) {
            chunk = std::max<std::size_t>(1, (k1 - k0) / 8);
            continue;
        }
        if (refined != Search::Refined::done) {
            error = "the elevation changes faster than an orbit allows between " +
                    format_iso_datetime(s.instant(samples.front().w)) + " and " +
                    format_iso_datetime(s.instant(samples.back().w)) +
                    ": the Earth orientation or the elements give look angles of no orbit";
            return false;
        }
        // Its crossings, then its passes in order.
        crossings.clear();
        for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
            const Sample& a = samples[k];
            const Sample& b = samples[k + 1];
            if (s.above(a) == s.above(b)) continue;
            Crossing c;
            c.up = s.above(a) ? a : b;
            c.down = s.above(a) ? b : a;
            crossings.push_back(c);
        }
        s.cross(crossings);
        std::size_t next_crossing = 0;
        for (std::size_t k = 1; k < samples.size(); ++k) {
            const bool crossed = s.above(samples[k]) != s.above(samples[k - 1]);
            list.next(samples[k], s.above(samples[k]),
                      crossed ? &crossings[next_crossing++] : nullptr);
        }
        put_culminations(s, culminations, passes);
        previous = samples.back();
        k0 = k1;
        chunk = std::min(chunk_steps, 2 * chunk);
    }
    list.last(window);
    put_culminations(s, culminations, passes);
    loss = s.loss();
    return true;
}
