// When a satellite can be seen with the eye: the parts of its passes in
// which it is sunlit while the observer's sky is dark, and the sunlight
// at each pass's culmination.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "read/element_set.h"
#include "frames/illumination.h"
#include "frames/passes.h"
#include "time/utc_time.h"

// How dark the observer's sky must be: the Sun's centre below -6 deg
// (civil twilight over), -12 deg (nautical) or -18 deg (astronomical),
// geometric.
enum class Twilight { civil, nautical, astronomical };

// The Sun's elevation at the end of a twilight, rad.
double twilight_limit(Twilight twilight);

// "civil", "nautical" or "astronomical"; false for another name.
bool parse_twilight(const std::string& name, Twilight& twilight);

// A part of a pass in which the satellite is seen.
struct VisiblePart {
    std::size_t pass = 0;   // index of its pass in the list searched
    UtcInstant start, end;  // to 1 ms; the window's start or stop where it cuts the part
    double top_el = 0.0;    // the highest elevation within the part, rad
    double top_az = 0.0;    // its azimuth, rad in [0, 2 pi)
};

// The sunlight at the culmination of each of `passes` of `set` (found by
// find_passes with `search`), into `lit` (one per pass).
void culmination_sunlight(const PassSearch& search, const ElementSet& set,
                          const std::vector<Pass>& passes, std::vector<Illumination>& lit);

// The parts of `passes` (of `set`, found by find_passes with `search`) in
// which the satellite is above the minimum elevation, at least partly
// sunlit (Sunlight::margin > 0) and the Sun's centre lies below
// `sun_limit` (rad) at the observer, in time order, into `parts`.
//
// Each pass is searched as the pass search searches the window: samples
// a fortieth of the period apart, every interval split until bounds on how
// fast each of the three conditions can change (the elevation at V / rho
// as for passes, the shadow's margin at shadow_margin_rate, the Sun's
// elevation at the Earth's rotation rate) show that none changes sign in
// it by more than 0.05 deg, nor more than one at a time; then each edge by
// bisection to 1 ms. The highest point of a part is the pass's culmination
// when the part holds it, otherwise the higher of the part's ends. A part
// cut by the window starts (ends) there. False, with the reason, when the
// library refuses the codes.
bool find_visible_parts(const PassSearch& search, const ElementSet& set,
                        const std::vector<Pass>& passes, double sun_limit,
                        std::vector<VisiblePart>& parts, std::string& error);

// An interval in which a satellite is at least partly sunlit.
struct SunlitSpan {
    UtcInstant start, end;   // the shadow's exit and entry (umbra's edge), to 1 ms
    bool from_start = false; // sunlit at the window's start: `start` is it
    bool to_stop = false;    // sunlit at its stop: `end` is it
};

// The intervals of the window of `search` in which `set` is at least
// partly sunlit (Sunlight::margin > 0), in order, into `spans`: the gaps
// between them are its eclipses (in the umbra). Searched as
// find_visible_parts searches a pass, with the one condition, over the
// whole window; no eclipse or sunlit interval in which the margin exceeds
// 0.05 deg is missed. The observer and the minimum elevation are not used.
// False, with the reason, when the library refuses the gravity code.
bool find_sunlit_spans(const PassSearch& search, const ElementSet& set,
                       std::vector<SunlitSpan>& spans, std::string& error);
