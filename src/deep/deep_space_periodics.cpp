/*
 * Adds the periodic pull of the sun and moon to five orbital elements, for several satellites at
 * once. Each body's stored coefficients and mean anomaly give a set of corrections, and the two
 * sets are summed. Inclination is corrected first, and its new value decides, lane by lane,
 * between a direct update of perigee and node and a form that avoids dividing by a small sine.
 * Records are only read, and lanes that are off get their incoming elements back.
 */
#include "deep_space.h"

#include "../core/fmod_two_pi.h"
#include "../core/model_constants.h"

#include <cmath>

namespace {

constexpr double k_sun_anomaly_rate = 1.19459e-5;       // rad/min
// Both rates match those used for the secular terms in deep_space_init; this one completes a turn
// in about 27.55 days.
constexpr double k_moon_anomaly_rate = 0.00015835218;   // rad/min
constexpr double k_sun_two_ecc = 0.0335;                // 2 x 0.01675
constexpr double k_moon_two_ecc = 0.1098;               // 2 x 0.0549
constexpr double k_direct_min_incl = 0.2;               // rad

// Corrections of one body's series to e, i, mean longitude, perigee term
// and node term.
struct BodyCorrections {
    Lanes e, i, l, g, h;
};

// One body's periodic coefficients, lane by lane.
struct BodySeries {
    Lanes e2, e3, i2, i3, l2, l3, l4, gh2, gh3, gh4, h2, h3;
};

// The body's mean anomaly with the first-order equation of the centre gives
// the two shape functions of its series.
BodyCorrections body_series(const LaneMask& lanes, const Lanes& anomaly, double two_ecc,
                            const BodySeries& b)
{
    const Lanes nu = anomaly + two_ecc * sin(lanes, anomaly);
    Lanes sin_nu, cos_nu;
    sin_cos(lanes, nu, sin_nu, cos_nu);
    // With the next line this equals -cos(2 nu)/4 and -sin(2 nu)/4, so both shapes stay within a
    // quarter and repeat twice per orbit of the body. At nu = 0 the first is -0.25, so the
    // corrections need not vanish there.
    const Lanes f2 = 0.5 * sin_nu * sin_nu - 0.25;
    const Lanes f3 = -0.5 * sin_nu * cos_nu;
    BodyCorrections c;
    c.e = b.e2 * f2 + b.e3 * f3;
    c.i = b.i2 * f2 + b.i3 * f3;
    c.l = b.l2 * f2 + b.l3 * f3 + b.l4 * sin_nu;
    c.g = b.gh2 * f2 + b.gh3 * f3 + b.gh4 * sin_nu;
    c.h = b.h2 * f2 + b.h3 * f3;
    return c;
}

}  // namespace

void deep_space_periodics_points(const SatelliteRecord* const* records,
                                 const OperationMode* modes, const LaneMask& lanes,
                                 const Lanes& t, Lanes& ecc, Lanes& incl, Lanes& raan,
                                 Lanes& argp, Lanes& mean_anomaly)
{
    // The records' series, lane by lane.
    Lanes zmos, zmol;
    BodySeries sun_series, moon_series;
    // The mask is not consulted here: every records[l] is dereferenced, so lanes that are off need
    // a valid pointer too.
    for (int l = 0; l < k_lanes; ++l) {
        const SatelliteRecord& rec = *records[l];
        zmos[l] = rec.zmos;
        zmol[l] = rec.zmol;
        sun_series.e2[l] = rec.se2;
        sun_series.e3[l] = rec.se3;
        sun_series.i2[l] = rec.si2;
        sun_series.i3[l] = rec.si3;
        sun_series.l2[l] = rec.sl2;
        sun_series.l3[l] = rec.sl3;
        sun_series.l4[l] = rec.sl4;
        sun_series.gh2[l] = rec.sgh2;
        sun_series.gh3[l] = rec.sgh3;
        sun_series.gh4[l] = rec.sgh4;
        sun_series.h2[l] = rec.sh2;
        sun_series.h3[l] = rec.sh3;
        moon_series.e2[l] = rec.ee2;
        moon_series.e3[l] = rec.e3;
        moon_series.i2[l] = rec.xi2;
        moon_series.i3[l] = rec.xi3;
        moon_series.l2[l] = rec.xl2;
        moon_series.l3[l] = rec.xl3;
        moon_series.l4[l] = rec.xl4;
        moon_series.gh2[l] = rec.xgh2;
        moon_series.gh3[l] = rec.xgh3;
        moon_series.gh4[l] = rec.xgh4;
        moon_series.h2[l] = rec.xh2;
        moon_series.h3[l] = rec.xh3;
    }

    // 1.-2. Solar and lunar series at time t.
    const BodyCorrections sun =
        body_series(lanes, zmos + k_sun_anomaly_rate * t, k_sun_two_ecc, sun_series);
    const BodyCorrections moon =
        body_series(lanes, zmol + k_moon_anomaly_rate * t, k_moon_two_ecc, moon_series);

    // 3. Totals.
    const Lanes de = sun.e + moon.e;
    const Lanes di = sun.i + moon.i;
    const Lanes dl = sun.l + moon.l;
    const Lanes dg = sun.g + moon.g;
    const Lanes dh = sun.h + moon.h;

    // 4. Eccentricity and inclination.
    incl = select(lanes, incl + di, incl);
    ecc = select(lanes, ecc + de, ecc);
    Lanes si, ci;
    // Taken after di has been added, so everything below uses the corrected inclination.
    sin_cos(lanes, incl, si, ci);

    // 5.-6. Direct form at and above 0.2 rad of corrected inclination.
    const LaneMask direct = both(lanes, where([&](int l) { return incl[l] >= k_direct_min_incl; }));
    // Together with `direct` this splits the active lanes in two. An incoming 0.21 rad with di =
    // -0.02 lands here, as does a corrected inclination below zero.
    const LaneMask low = both(lanes, where([&](int l) { return !direct.on[l]; }));
    // Computed for all lanes, even where si is zero; the final select discards those results.
    const Lanes dh_direct = dh / si;
    const Lanes argp_direct = argp + (dg - ci * dh_direct);
    const Lanes raan_direct = raan + dh_direct;

    // 7. Low-inclination form: node and inclination corrections through the
    // node vector (sin i sin node, sin i cos node), regular at i = 0.
    Lanes argp_low = argp;
    Lanes raan_low = raan;
    if (low.any()) {
        Lanes so, co;
        sin_cos(low, raan, so, co);
        const Lanes ns = si * so + (dh * co + di * ci * so);
        const Lanes nc = si * co + (di * ci * co - dh * so);
        Lanes node0 = fmod_two_pi(low, raan);
        for (int l = 0; l < k_lanes; ++l) {
            // Only mode 'a' lifts a negative node by a turn. The choice affects the perigee as
            // well, because node0 enters lambda.
            if (low.on[l] && modes[l] == 'a' && node0[l] < 0.0) {
                node0[l] = node0[l] + k_two_pi;
            }
        }
        // Reads the mean anomaly before its own correction, hence the separate dl.
        const Lanes lambda = (mean_anomaly + argp + ci * node0) + (dl + dg - di * node0 * si);
        raan_low = atan2(low, ns, nc);
        for (int l = 0; l < k_lanes; ++l) {
            if (!low.on[l]) continue;
            if (modes[l] == 'a' && raan_low[l] < 0.0) {
                raan_low[l] = raan_low[l] + k_two_pi;
            }
            // Keep the node within pi of the incoming one.
            if (std::fabs(node0[l] - raan_low[l]) > k_pi) {
                // argp_low contains ci * (node0 - raan_low), so a stray turn would shift the
                // perigee by nearly 2pi. For node0 = 6.2 and raan_low = 0.1 the gap is 6.1, and
                // the node becomes 6.383. In mode 'a' this step can leave the node slightly
                // negative or above 2pi.
                raan_low[l] = raan_low[l] < node0[l] ? raan_low[l] + k_two_pi
                                                     : raan_low[l] - k_two_pi;
            }
        }
        argp_low = lambda - (mean_anomaly + dl) - ci * raan_low;
    }

    // Each lane takes the direct form, else the low form, else its incoming value.
    argp = select(direct, argp_direct, select(low, argp_low, argp));
    raan = select(direct, raan_direct, select(low, raan_low, raan));
    mean_anomaly = select(lanes, mean_anomaly + dl, mean_anomaly);
}

void deep_space_periodics(const SatelliteRecord& rec, double t, OperationMode mode,
                          double& ecc, double& incl, double& raan, double& argp,
                          double& mean_anomaly)
{
    const SatelliteRecord* records[k_lanes];
    OperationMode modes[k_lanes];
    // All slots are filled because the lane version loads every record, although only lane 0 is
    // read back.
    for (int l = 0; l < k_lanes; ++l) {
        records[l] = &rec;
        modes[l] = mode;
    }
    Lanes e = broadcast(ecc), i = broadcast(incl), node = broadcast(raan);
    Lanes w = broadcast(argp), m = broadcast(mean_anomaly);
    deep_space_periodics_points(records, modes, first_lanes(1), broadcast(t), e, i, node, w, m);
    ecc = e[0];
    incl = i[0];
    raan = node[0];
    argp = w[0];
    mean_anomaly = m[0];
}
