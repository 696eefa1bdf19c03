#include "frames/passes.h"

#include <algorithm>
#include <cmath>

#include <erfam.h>

#include "frames/frames.h"
#include "propagate/propagate_sets.h"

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
// Golden section: 2 - the golden ratio.
const double k_golden = (3.0 - std::sqrt(5.0)) / 2.0;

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

    Sample at(double w)
    {
        Sample s;
        s.w = w;
        const UtcInstant t = instant(w);
        const double tsince = seconds_since_epoch(set_, t.day, t.second);
        const std::int32_t init_mode = 1, count = 1;
        double pos[3], vel[3], elements[6];
        std::int32_t point_status = 0, status = 0;
        search_.fn->sgp4(&init_mode, &set_.epoch, &set_.ecc, &set_.incl, &set_.argp,
                         &set_.raan, &set_.mean_anomaly, &set_.mean_motion, &set_.bstar,
                         &search_.gravity_code, &search_.mode_code, &tsince, &count, pos, vel,
                         elements, &point_status, &status);
        if (point_status >= 1 && point_status <= 4) return s;
        // find_passes has checked that the table covers the window.
        EopValues eop;
        std::string unused;
        if (search_.eop != nullptr) search_.eop->values_at(t, eop, unused);
        teme_to_itrf(t, eop, pos, vel, pos, vel);
        const LookAngles a = look_angles(search_.observer, pos, vel);
        if (!std::isfinite(a.el)) return s;
        s.state = true;
        s.el = a.el;
        s.az = a.az;
        s.range = a.range;
        speed_ = std::max(speed_, std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]));
        return s;
    }

    UtcInstant instant(double w) const
    {
        return normalised(search_.start.day, search_.start.second + w);
    }

    // The greatest speed over the Earth seen so far, m/s.
    double speed_seen() const { return speed_; }

private:
    const PassSearch& search_;
    const ElementSet& set_;
    double speed_ = 0.0;
};

class Search {
public:
    Search(const PassSearch& search, const ElementSet& set, double speed_bound)
        : search_(search), sky_(search, set), speed_bound_(speed_bound)
    {
    }

    bool above(const Sample& s) const { return s.state && s.el > search_.min_elevation; }

    Sample at(double w) { return sky_.at(w); }

    // The samples between a and b that leave no interval unsettled, in
    // order, appended to `out`.
    void refine(const Sample& a, const Sample& b, std::vector<Sample>& out)
    {
        if (settled(a, b)) return;
        const Sample m = sky_.at(0.5 * (a.w + b.w));
        refine(a, m, out);
        out.push_back(m);
        refine(m, b, out);
    }

    // The crossing of the minimum elevation between a and b, one above it
    // and one not; `cut` when the side below is a point without a state.
    Sample crossing(Sample a, Sample b, bool& cut)
    {
        Sample& up = above(a) ? a : b;
        Sample& down = above(a) ? b : a;
        while (std::fabs(up.w - down.w) > k_crossing_width) {
            const Sample m = sky_.at(0.5 * (up.w + down.w));
            (above(m) ? up : down) = m;
        }
        cut = !down.state;
        return sky_.at(0.5 * (up.w + down.w));
    }

    // The highest point between `lo` and `hi` (s after the window's start)
    // around the best sample `best`, to k_culmination_width, by
    // golden-section search.
    Sample culmination(const Sample& best, double lo, double hi)
    {
        Sample top = best;
        Sample left = sky_.at(lo + k_golden * (hi - lo));
        Sample right = sky_.at(hi - k_golden * (hi - lo));
        while (hi - lo > k_culmination_width) {
            if (left.el >= right.el) {
                hi = right.w;
                right = left;
                left = sky_.at(lo + k_golden * (hi - lo));
            } else {
                lo = left.w;
                left = right;
                right = sky_.at(hi - k_golden * (hi - lo));
            }
            if (left.el > top.el) top = left;
            if (right.el > top.el) top = right;
        }
        return top;
    }

    UtcInstant instant(double w) const { return sky_.instant(w); }

private:
    bool settled(const Sample& a, const Sample& b) const
    {
        const double h = b.w - a.w;
        if (h <= k_shortest_split || (!a.state && !b.state)) return true;
        if (!a.state || !b.state) return false;
        const double speed = std::max(speed_bound_, k_speed_margin * sky_.speed_seen());
        const double least_range = 0.5 * (a.range + b.range - speed * h);
        if (least_range <= k_least_range) return false;
        // The elevation changes no faster than the line of sight turns.
        const double rate = speed / least_range;
        const double min = search_.min_elevation;
        return rate * h <= std::fabs(a.el - min) + std::fabs(b.el - min) + 2.0 * k_missable;
    }

    const PassSearch& search_;
    Sky sky_;
    double speed_bound_;
};

// Passes from the samples of a search, taken in time order one at a time:
// only the pass under way is kept, with its best sample and that sample's
// neighbours, which bracket its culmination.
class PassList {
public:
    PassList(Search& search, std::vector<Pass>& passes) : search_(search), passes_(passes) {}

    void first(const Sample& x)
    {
        in_pass_ = search_.above(x);
        if (in_pass_) begin(x, x.w, false);
        previous_ = x;
    }

    void next(const Sample& x)
    {
        if (search_.above(x) != search_.above(previous_)) {
            bool cut = false;
            const Sample c = search_.crossing(previous_, x, cut);
            if (!in_pass_) {
                begin(x, c.w, !cut);
                pass_.rise = search_.instant(c.w);
                pass_.rise_az = c.az;
            } else {
                pass_.has_set = !cut;
                pass_.set = search_.instant(c.w);
                pass_.set_az = c.az;
                close(c.w);
            }
            in_pass_ = !in_pass_;
        } else if (in_pass_) {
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
    void begin(const Sample& x, double lo, bool has_rise)
    {
        pass_ = Pass();
        pass_.has_rise = has_rise;
        best_ = x;
        lo_ = lo;
        hi_known_ = false;
    }

    void close(double end)
    {
        const Sample top = search_.culmination(best_, lo_, hi_known_ ? hi_ : end);
        pass_.culmination = search_.instant(top.w);
        pass_.culmination_el = top.el;
        passes_.push_back(pass_);
    }

    Search& search_;
    std::vector<Pass>& passes_;
    bool in_pass_ = false;
    Pass pass_;
    Sample previous_;
    Sample best_;
    double lo_ = 0.0, hi_ = 0.0;
    bool hi_known_ = false;
};

}  // namespace

bool find_passes(const PassSearch& search, const ElementSet& set, std::vector<Pass>& passes,
                 std::string& error)
{
    const double window = static_cast<double>(search.stop.day - search.start.day) * 86400.0 +
                          (search.stop.second - search.start.second);
    if (!(window >= 0.0)) {
        error = "the window's stop " + format_iso_datetime(search.stop) + " is before its start " +
                format_iso_datetime(search.start);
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

    // The greatest speed over the Earth the orbit allows: at perigee, plus
    // the Earth's rotation at apogee's distance.
    const double n = set.mean_motion;
    const double a = std::cbrt(mu / (n * n));
    const double e = set.ecc;
    double speed = k_speed_margin *
                   (std::sqrt(mu / a * (1.0 + e) / (1.0 - e)) + k_earth_rate * a * (1.0 + e));
    double step = std::clamp(2.0 * ERFA_DPI / n / k_samples_per_period, k_shortest_coarse_step,
                             k_longest_step);
    if (!std::isfinite(speed) || !(speed > 0.0)) speed = 0.0;
    if (!std::isfinite(step)) step = k_longest_step;

    Search s(search, set, speed);
    passes.clear();
    PassList list(s, passes);
    const std::size_t intervals =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(window / step)));
    std::vector<Sample> between;
    Sample previous = s.at(0.0);
    list.first(previous);
    for (std::size_t k = 1; k <= intervals && window > 0.0; ++k) {
        const Sample next =
            s.at(k == intervals ? window : window * static_cast<double>(k) /
                                               static_cast<double>(intervals));
        between.clear();
        s.refine(previous, next, between);
        for (const Sample& x : between) list.next(x);
        list.next(next);
        previous = next;
    }
    list.last(window);
    return true;
}
