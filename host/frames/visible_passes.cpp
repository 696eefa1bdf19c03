#include "frames/visible_passes.h"

#include <algorithm>
#include <cmath>

#include <erfam.h>

#include "frames/frames.h"
#include "orv_tle_sun.h"
#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"
#include "frames/sun.h"

namespace {

// A sign change of a condition by no more than this may be missed, rad
// (as for passes).
constexpr double k_missable = 0.05 * ERFA_DD2R;
// No interval is split below this, and edges are found to it, s.
constexpr double k_edge_width = 1e-3;
// The Sun's elevation changes no faster than this, rad/s: the Earth's
// rotation, the Sun's own motion and a margin.
constexpr double k_sun_el_rate = 7.292115146706979e-5 * 1.01 + 1e-6;
// Ranges below this, m, are not trusted to bound the elevation's rate.
constexpr double k_least_range = 1000.0;
// Coarse intervals searched at once.
constexpr std::size_t k_chunk_intervals = 4096;

struct Point {
    double w = 0.0;  // s after the window's start
    bool state = false;
    double el = -ERFA_DPI / 2.0, az = 0.0, range = 0.0;  // rad, rad, m
    double distance = 0.0;                                // from the Earth's centre, m
    Sunlight light;
    double sun_el = 0.0;                                  // rad
};

// The satellite and the Sun at times counted from the window's start.
class Sampler {
public:
    Sampler(const PassSearch& search, const ElementSet& set) : search_(search), set_(set) {}

    UtcInstant instant(double w) const
    {
        return normalised(search_.start.day, search_.start.second + w);
    }

    double w_of(const UtcInstant& t) const
    {
        return static_cast<double>(t.day - search_.start.day) * 86400.0 +
               (t.second - search_.start.second);
    }

    // The points of `todo`, in one call of the library with the times
    // ordered away from the epoch.
    void compute(const std::vector<Point*>& todo)
    {
        const std::size_t n = todo.size();
        if (n == 0) return;
        std::vector<double> tsince(n), times(n), pos(3 * n), vel(3 * n), elements(6 * n);
        std::vector<std::size_t> order(n);
        std::vector<std::int32_t> point_status(n);
        for (std::size_t k = 0; k < n; ++k) {
            const UtcInstant t = instant(todo[k]->w);
            tsince[k] = seconds_since_epoch(set_, t.day, t.second);
            order[k] = k;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
            const double a = tsince[i], b = tsince[j];
            if ((a < 0.0) != (b < 0.0)) return a < 0.0;
            return std::fabs(a) < std::fabs(b);
        });
        for (std::size_t k = 0; k < n; ++k) times[k] = tsince[order[k]];
        const std::int32_t init_mode = 1, count = static_cast<std::int32_t>(n);
        std::int32_t status = 0;
        search_.fn->sgp4(&init_mode, &set_.epoch, &set_.ecc, &set_.incl, &set_.argp,
                         &set_.raan, &set_.mean_anomaly, &set_.mean_motion, &set_.bstar,
                         &search_.gravity_code, &search_.mode_code, times.data(), &count,
                         pos.data(), vel.data(), elements.data(), point_status.data(), &status);
        for (std::size_t k = 0; k < n; ++k)
            look(*todo[order[k]], &pos[3 * k], &vel[3 * k], point_status[k]);
    }

    double speed_seen() const { return speed_; }

private:
    void look(Point& p, const double* r, const double* v, std::int32_t point_status)
    {
        p.state = false;
        p.el = -ERFA_DPI / 2.0;
        if (!point_has_state(point_status)) return;
        const UtcInstant t = instant(p.w);
        // find_passes has checked that the table covers the window.
        EopValues eop;
        std::string unused;
        if (search_.eop != nullptr) search_.eop->values_at(t, eop, unused);
        const FrameRotation itrf = frame_rotation(Frame::itrf, t, eop);
        double r_itrf[3], v_itrf[3], sun[3];
        from_teme(itrf, r, v, r_itrf, v_itrf);
        const LookAngles a = look_angles(search_.observer, r_itrf, v_itrf);
        ephemeris_.position(Frame::teme, t, eop, sun);
        p.light = sunlight(r, sun);
        p.sun_el = sun_elevation(search_.observer, itrf, sun);
        p.distance = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        p.state = std::isfinite(a.el) && std::isfinite(a.az) && std::isfinite(a.range) &&
                  std::isfinite(p.light.margin);
        if (!p.state) return;
        speed_ = std::max(speed_, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
        p.el = a.el;
        p.az = a.az;
        p.range = a.range;
    }

    const PassSearch& search_;
    const ElementSet& set_;
    double speed_ = 0.0;
    SunEphemeris ephemeris_;
};

// The conditions a search asks for, by bit.
constexpr int k_high = 1;   // above the minimum elevation
constexpr int k_lit = 2;    // at least partly sunlit
constexpr int k_dark = 4;   // the Sun's centre below the limit
constexpr int k_seen = k_high | k_lit | k_dark;

class Search {
public:
    Search(const PassSearch& search, const ElementSet& set, double speed_bound, double sun_limit,
           int conditions)
        : search_(search), sampler_(search, set), speed_bound_(speed_bound),
          sun_limit_(sun_limit), conditions_(conditions)
    {
    }

    Sampler& sampler() { return sampler_; }

    // The conditions `p` meets, by bit.
    int met(const Point& p) const
    {
        if (!p.state) return 0;
        return (p.el > search_.min_elevation ? k_high : 0) | (p.light.margin > 0.0 ? k_lit : 0) |
               (p.sun_el < sun_limit_ ? k_dark : 0);
    }

    bool holds(const Point& p) const { return (met(p) & conditions_) == conditions_; }

    // Whether `p` fails the elevation alone.
    bool low(const Point& p) const
    {
        return p.state && (met(p) & conditions_) == (conditions_ & ~k_high);
    }

    // Splits the intervals between consecutive points until each is settled.
    void refine(std::vector<Point>& points)
    {
        std::vector<Point> next;
        std::vector<Point*> todo;
        for (;;) {
            next.clear();
            std::vector<std::size_t> added;
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                next.push_back(points[k]);
                if (settled(points[k], points[k + 1])) continue;
                Point m;
                m.w = 0.5 * (points[k].w + points[k + 1].w);
                added.push_back(next.size());
                next.push_back(m);
            }
            if (added.empty()) return;
            next.push_back(points.back());
            todo.clear();
            for (std::size_t k : added) todo.push_back(&next[k]);
            sampler_.compute(todo);
            points.swap(next);
        }
    }

    // Narrows every bracket (in, out) to k_edge_width, all at once, and
    // returns the points at their middles.
    std::vector<Point> edges(std::vector<std::pair<Point, Point>>& brackets)
    {
        std::vector<Point> mid(brackets.size());
        std::vector<Point*> todo;
        for (;;) {
            todo.clear();
            for (std::size_t k = 0; k < brackets.size(); ++k) {
                if (std::fabs(brackets[k].first.w - brackets[k].second.w) <= k_edge_width)
                    continue;
                mid[k] = Point();
                mid[k].w = 0.5 * (brackets[k].first.w + brackets[k].second.w);
                todo.push_back(&mid[k]);
            }
            if (todo.empty()) break;
            sampler_.compute(todo);
            for (Point* m : todo) {
                auto& b = brackets[static_cast<std::size_t>(m - mid.data())];
                (holds(*m) ? b.first : b.second) = *m;
            }
        }
        todo.clear();
        for (std::size_t k = 0; k < brackets.size(); ++k) {
            mid[k] = Point();
            mid[k].w = 0.5 * (brackets[k].first.w + brackets[k].second.w);
            todo.push_back(&mid[k]);
        }
        sampler_.compute(todo);
        return mid;
    }

private:
    // Whether no condition asked for can change sign between a and b by
    // more than k_missable, nor two of them at once.
    bool settled(const Point& a, const Point& b) const
    {
        const double h = b.w - a.w;
        if (!(h > k_edge_width) || (!a.state && !b.state)) return true;
        if (!a.state || !b.state) return false;
        const double speed = std::max(speed_bound_, 1.25 * sampler_.speed_seen());
        const double least_range = 0.5 * (a.range + b.range - speed * h);
        const double least_distance = 0.5 * (a.distance + b.distance - speed * h);
        if ((conditions_ & k_high) && !(least_range > k_least_range)) return false;
        const double min = search_.min_elevation;
        const int bits[3] = {k_high, k_lit, k_dark};
        const double values[3][2] = {{a.el - min, b.el - min},
                                     {a.light.margin, b.light.margin},
                                     {sun_limit_ - a.sun_el, sun_limit_ - b.sun_el}};
        const double rates[3] = {speed / least_range,
                                 shadow_margin_rate(speed, least_distance), k_sun_el_rate};
        int changes = 0;
        for (int i = 0; i < 3; ++i) {
            if (!(conditions_ & bits[i])) continue;
            const double ga = values[i][0], gb = values[i][1];
            if (!(rates[i] * h <= std::fabs(ga) + std::fabs(gb) + 2.0 * k_missable)) return false;
            if ((ga > 0.0) != (gb > 0.0)) ++changes;
        }
        return changes <= 1;
    }

    const PassSearch& search_;
    Sampler sampler_;
    double speed_bound_;
    double sun_limit_;
    int conditions_;
};

// An interval in which the conditions hold, s after the window's start,
// with the points at its ends and whether each end is the elevation's alone.
struct Span {
    Point start, end;
    bool start_low = false, end_low = false;
};

// The spans of [lo, hi] in which the conditions of `s` hold, in order,
// appended to `spans`: coarse points `step` apart, refined, a chunk at a
// time; an end of [lo, hi] where they hold ends a span there.
void find_spans(Search& s, double lo, double hi, double step, std::vector<Span>& spans)
{
    Sampler& sampler = s.sampler();
    const std::size_t intervals =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((hi - lo) / step)));
    std::vector<Point> points(1);
    points[0].w = lo;
    std::vector<Point*> todo{&points[0]};
    sampler.compute(todo);
    Point previous = points[0];
    bool open = s.holds(previous);
    Span span;
    span.start = previous;
    for (std::size_t k0 = 0; k0 < intervals;) {
        const std::size_t k1 = std::min(intervals, k0 + k_chunk_intervals);
        points.assign(1, previous);
        for (std::size_t i = k0 + 1; i <= k1; ++i) {
            Point p;
            p.w = i == intervals ? hi
                                 : lo + (hi - lo) * static_cast<double>(i) /
                                            static_cast<double>(intervals);
            points.push_back(p);
        }
        todo.clear();
        for (std::size_t i = 1; i < points.size(); ++i) todo.push_back(&points[i]);
        sampler.compute(todo);
        s.refine(points);
        std::vector<std::pair<Point, Point>> brackets;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const bool a = s.holds(points[i]), b = s.holds(points[i + 1]);
            if (a != b) brackets.emplace_back(a ? points[i] : points[i + 1], a ? points[i + 1] : points[i]);
        }
        const std::vector<Point> at = s.edges(brackets);
        for (std::size_t i = 0; i < at.size(); ++i) {
            const bool low = s.low(brackets[i].second);
            if (!open) {
                span.start = at[i];
                span.start_low = low;
            } else {
                span.end = at[i];
                span.end_low = low;
                spans.push_back(span);
            }
            open = !open;
        }
        previous = points.back();
        k0 = k1;
    }
    if (open) {
        span.end = previous;
        span.end_low = false;
        spans.push_back(span);
    }
}

double step_of(const ElementSet& set)
{
    const double step = std::clamp(coarse_step(set), 1.0, 3600.0);
    return std::isfinite(step) ? step : 3600.0;
}

bool gravity_mu(const PassSearch& search, double& mu, std::string& error)
{
    double radius = 0.0, j2 = 0.0, j3 = 0.0, j4 = 0.0;
    std::int32_t status = 0;
    search.fn->getconst(&search.gravity_code, &radius, &mu, &j2, &j3, &j4, &status);
    if (status == 0) return true;
    error = "the library refused gravity code " + std::to_string(search.gravity_code);
    return false;
}

// The time span searched for pass k, s after the window's start: from just
// before its rise (or the window's start, or halfway from the pass before
// where a failure parts them) to just after its set likewise.
void pass_span(const Sampler& s, const std::vector<Pass>& passes, std::size_t k, double window,
               double& lo, double& hi)
{
    const Pass& p = passes[k];
    if (p.begins == PassEdge::crossing) lo = s.w_of(p.rise) - k_edge_width;
    else if (p.begins == PassEdge::window || k == 0) lo = 0.0;
    else lo = 0.5 * (s.w_of(passes[k - 1].culmination) + s.w_of(p.culmination));
    if (p.ends == PassEdge::crossing) hi = s.w_of(p.set) + k_edge_width;
    else if (p.ends == PassEdge::window || k + 1 == passes.size()) hi = window;
    else hi = 0.5 * (s.w_of(p.culmination) + s.w_of(passes[k + 1].culmination));
    lo = std::max(lo, 0.0);
    hi = std::min(hi, window);
}

}  // namespace

double twilight_limit(Twilight twilight)
{
    switch (twilight) {
    case Twilight::civil: return ORV_TOOLS_TWILIGHT_CIVIL;
    case Twilight::nautical: return ORV_TOOLS_TWILIGHT_NAUTICAL;
    case Twilight::astronomical: return ORV_TOOLS_TWILIGHT_ASTRONOMICAL;
    }
    return ORV_TOOLS_TWILIGHT_NAUTICAL;
}

bool parse_twilight(const std::string& name, Twilight& twilight)
{
    if (name == "civil") twilight = Twilight::civil;
    else if (name == "nautical") twilight = Twilight::nautical;
    else if (name == "astronomical") twilight = Twilight::astronomical;
    else return false;
    return true;
}

void culmination_sunlight(const PassSearch& search, const ElementSet& set,
                          const std::vector<Pass>& passes, std::vector<Illumination>& lit)
{
    Sampler s(search, set);
    std::vector<Point> points(passes.size());
    std::vector<Point*> todo;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        points[k].w = s.w_of(passes[k].culmination);
        todo.push_back(&points[k]);
    }
    s.compute(todo);
    lit.resize(passes.size());
    for (std::size_t k = 0; k < passes.size(); ++k)
        lit[k] = points[k].state ? points[k].light.state : Illumination::umbra;
}

bool find_visible_parts(const PassSearch& search, const ElementSet& set,
                        const std::vector<Pass>& passes, double sun_limit,
                        std::vector<VisiblePart>& parts, std::string& error)
{
    parts.clear();
    double mu = 0.0;
    if (!gravity_mu(search, mu, error)) return false;
    Search s(search, set, greatest_speed(set, mu), sun_limit, k_seen);
    Sampler& sampler = s.sampler();
    const double window = sampler.w_of(search.stop);
    std::vector<Span> spans;
    std::vector<Point> tops;
    std::vector<std::size_t> holding;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        const Pass& pass = passes[k];
        double lo = 0.0, hi = 0.0;
        pass_span(sampler, passes, k, window, lo, hi);
        if (!(hi >= lo)) continue;
        spans.clear();
        find_spans(s, lo, hi, step_of(set), spans);
        for (const Span& span : spans) {
            VisiblePart part;
            part.pass = k;
            // An edge the elevation alone makes is the pass's rise or set.
            part.start = span.start_low && pass.begins == PassEdge::crossing
                             ? pass.rise
                             : sampler.instant(span.start.w);
            part.end = span.end_low && pass.ends == PassEdge::crossing ? pass.set
                                                                        : sampler.instant(span.end.w);
            const Point& higher = span.end.el > span.start.el ? span.end : span.start;
            part.top_el = higher.el;
            part.top_az = higher.az;
            const double c = sampler.w_of(pass.culmination);
            if (c >= span.start.w && c <= span.end.w && pass.culmination_el > part.top_el) {
                Point top;
                top.w = c;
                tops.push_back(top);
                holding.push_back(parts.size());
            }
            parts.push_back(part);
        }
    }
    // The culmination, where a part holds it, is its highest point.
    std::vector<Point*> todo;
    for (Point& t : tops) todo.push_back(&t);
    sampler.compute(todo);
    for (std::size_t i = 0; i < holding.size(); ++i) {
        VisiblePart& part = parts[holding[i]];
        part.top_el = passes[part.pass].culmination_el;
        part.top_az = tops[i].az;
    }
    return true;
}

bool find_sunlit_spans(const PassSearch& search, const ElementSet& set,
                       std::vector<SunlitSpan>& spans, std::string& error)
{
    spans.clear();
    double mu = 0.0;
    if (!gravity_mu(search, mu, error)) return false;
    Search s(search, set, greatest_speed(set, mu), 0.0, k_lit);
    Sampler& sampler = s.sampler();
    std::vector<Span> found;
    find_spans(s, 0.0, sampler.w_of(search.stop), step_of(set), found);
    for (const Span& span : found) {
        SunlitSpan lit;
        lit.start = sampler.instant(span.start.w);
        lit.end = sampler.instant(span.end.w);
        lit.from_start = span.start.w == 0.0;
        lit.to_stop = span.end.w == sampler.w_of(search.stop);
        spans.push_back(lit);
    }
    return true;
}
