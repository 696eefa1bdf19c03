/*
 * Turns mean elements into the coefficients a satellite record needs before it can be propagated.
 * The batch routine copies the inputs into lanes, converts the mean motion, derives drag and
 * secular terms in lane arithmetic, and then stores them record by record. Deep-space records are
 * picked out during that storing, since their set-up works on records already filled, and the
 * higher drag terms come last because the deep-space choice decides who receives them. The
 * single-record entry is a batch of one, and the full initialiser follows it with a propagation to
 * time zero that sets the record's status.
 */
#include "sgp4.h"
#include "sgp4_points.h"

#include "../deep/deep_space.h"
#include "kozai_to_brouwer.h"
#include "long_period.h"
#include "model_constants.h"

#include <cmath>

// Every step runs on the lanes side by side, each lane making the operations
// its set makes alone; a lane whose guard fails (step 7) does not write the
// terms. The records are written lane by lane at the end, the long-period
// lanes' deep-space set-up among them.
void sgp4_init_terms_points(GravityModel model, OperationMode mode, const InitPoint* points,
                            int count)
{
    const LaneMask active = first_lanes(count);
    Lanes epoch, bstar, ecc0, argp0, incl0, m0, xno_kozai, node0;
    for (int l = 0; l < k_lanes; ++l) {
        // Lanes past count repeat point 0, so the unmasked arithmetic below reads defined values
        // in them; the loops that write records stop at count.
        const InitPoint& p = points[l < count ? l : 0];
        epoch[l] = p.epoch;
        bstar[l] = p.bstar;
        ecc0[l] = p.ecc0;
        argp0[l] = p.argp0;
        incl0[l] = p.incl0;
        m0[l] = p.m0;
        xno_kozai[l] = p.xno;
        node0[l] = p.node0;
    }

    // 3. Constants; default drag density parameters for sk = 78 km.
    const GravityConstants g = gravity_model_constants(model);
    const double radius = g.radius_earth;
    const double x_default = 42.0 / radius;
    Lanes s = broadcast(78.0 / radius + 1.0);
    // The 42 km is 120 - 78, so these defaults equal what the low-perigee formulas of step 8 give
    // for sk = 78.
    Lanes qs4 = broadcast(x_default * x_default * x_default * x_default);

    // 4. Brouwer mean motion replaces the Kozai one.
    Lanes sigma, theta;
    sin_cos(active, incl0, sigma, theta);
    const BrouwerLanes b = kozai_to_brouwer(active, g.xke, g.j2, xno_kozai, ecc0, theta);
    const Lanes xno = b.xno;
    const Lanes a0 = b.a0;
    const Lanes beta_sq = b.beta_sq;
    const Lanes beta = b.beta;
    const Lanes theta_sq = b.cos_sq;
    const Lanes p0 = a0 * beta_sq;
    const Lanes p0_sq = p0 * p0;
    const Lanes rp = a0 * (1.0 - ecc0);
    const Lanes kappa = 1.0 - 5.0 * theta_sq;
    // Equals 3 cos^2 i - 1, built from kappa: with theta_sq = 0.25, kappa is -0.25 and the result
    // is 0.25 - 0.5 = -0.25. Rewriting it in the shorter form could change the last bits of the
    // result.
    const Lanes x3thm1 = -kappa - theta_sq - theta_sq;

    // 5. Sidereal angle at epoch in the model the operation mode selects.
    Lanes gst0 = broadcast(0.0);
    for (int l = 0; l < count; ++l) {
        // The offset 2433281.5 is the Julian date of 1950 January 0.0, 0 h, from which epoch is
        // counted. Modes other than 'a' take this branch.
        gst0[l] = mode == 'a' ? legacy_sidereal_time(epoch[l])
                              : sidereal_time(epoch[l] + 2433281.5);
    }

    // 7. Guard: with e0^2 > 1 (or a NaN eccentricity) no coefficient is derived.
    const LaneMask derived =
        both(active, where([&](int l) { return beta_sq[l] >= 0.0 || xno[l] >= 0.0; }));

    // 8. Perigee: simplified drag below 220 km, density parameters below 156 km.
    const LaneMask simplified = where([&](int l) { return rp[l] < 220.0 / radius + 1.0; });
    const Lanes perigee_km = (rp - 1.0) * radius;
    const LaneMask low = where([&](int l) { return perigee_km[l] < 156.0; });
    const LaneMask above_98 = where([&](int l) { return perigee_km[l] >= 98.0; });
    // A perigee of 120 km gives sk = 42, and one of 90 km gives the floor of 20. At 156 km the
    // formula reaches 78, so the density parameters join the defaults without a jump.
    const Lanes sk = select(above_98, perigee_km - 78.0, broadcast(20.0));
    const Lanes x_low = (120.0 - sk) / radius;
    // Lanes at 156 km or higher keep the defaults, as does a NaN perigee, for which the comparison
    // is false.
    qs4 = select(low, x_low * x_low * x_low * x_low, qs4);
    s = select(low, sk / radius + 1.0, s);

    // 9. Near-earth coefficients.
    const Lanes rho = 1.0 / p0_sq;
    const Lanes xi = 1.0 / (a0 - s);
    const Lanes eta = a0 * ecc0 * xi;
    const Lanes etasq = eta * eta;
    const Lanes eeta = ecc0 * eta;
    // The absolute value keeps the base of the 3.5 power from going negative when eta exceeds 1 in
    // size.
    const Lanes psisq = fabs(1.0 - etasq);
    const Lanes phi = qs4 * pow(derived, xi, 4.0);
    const Lanes phi1 = phi / pow(derived, psisq, 3.5);
    const Lanes c2 = phi1 * xno
                   * (a0 * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq))
                      + 0.375 * g.j2 * xi / psisq * x3thm1
                            * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    const Lanes c1 = bstar * c2;
    const LaneMask eccentric = where([&](int l) { return ecc0[l] > 1.0e-4; });
    // The quotient is formed in lanes of tiny or zero eccentricity too; select then drops it for
    // zero, so a division by zero there does not reach the record.
    const Lanes c3 = select(eccentric, -2.0 * phi * xi * g.j3oj2 * xno * sigma / ecc0,
                            broadcast(0.0));
    const Lanes x1mth2 = 1.0 - theta_sq;
    const Lanes c4 = 2.0 * xno * phi1 * a0 * beta_sq
                   * (eta * (2.0 + 0.5 * etasq) + ecc0 * (0.5 + 2.0 * etasq)
                      - g.j2 * xi / (a0 * psisq)
                            * (-3.0 * x3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta))
                               + 0.75 * x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq))
                                     * cos(derived, 2.0 * argp0)));
    const Lanes c5 = 2.0 * phi1 * a0 * beta_sq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

    // Secular rates of mean anomaly, perigee and node.
    const Lanes theta4 = theta_sq * theta_sq;
    const Lanes t1 = 1.5 * g.j2 * rho * xno;
    const Lanes t2 = 0.5 * t1 * g.j2 * rho;
    const Lanes t3 = -0.46875 * g.j4 * rho * rho * xno;
    const Lanes xmdot = xno + 0.5 * t1 * beta * x3thm1
                      + 0.0625 * t2 * beta * (13.0 - 78.0 * theta_sq + 137.0 * theta4);
    const Lanes omgdot = -0.5 * t1 * kappa
                       + 0.0625 * t2 * (7.0 - 114.0 * theta_sq + 395.0 * theta4)
                       + t3 * (3.0 - 36.0 * theta_sq + 49.0 * theta4);
    // First-order node rate, kept apart because the drag term xnodcf below uses it without the
    // higher-order part of xnodot.
    const Lanes h1 = -t1 * theta;
    const Lanes xnodot = h1 + (0.5 * t2 * (4.0 - 19.0 * theta_sq)
                               + 2.0 * t3 * (3.0 - 7.0 * theta_sq)) * theta;

    // Drag and long-period coefficients.
    const Lanes omgcof = bstar * c3 * cos(derived, argp0);
    // eeta holds ecc0 twice, once directly and once through eta, so it vanishes with the square of
    // the eccentricity; the same threshold as for c3 guards the division.
    const Lanes xmcof = select(eccentric, -k_two_thirds * phi * bstar / eeta, broadcast(0.0));
    const Lanes xnodcf = 3.5 * beta_sq * h1 * c1;
    const Lanes t2cof = 1.5 * c1;
    const Lanes xlcof = long_period_xlcof(g.j3oj2, sigma, theta);
    const Lanes aycof = long_period_aycof(g.j3oj2, sigma);
    Lanes sin_m0, cos_m0;
    sin_cos(derived, m0, sin_m0, cos_m0);
    const Lanes c = 1.0 + eta * cos_m0;
    // Propagation subtracts this from the same cube taken at the current mean anomaly, so that
    // periodic drag term starts from zero at epoch.
    const Lanes delmo = c * c * c;
    const Lanes x7thm1 = 7.0 * theta_sq - 1.0;

    // 11. Further drag terms of the full model (written where isimp is 0).
    const Lanes c1sq = c1 * c1;
    // d2, d3 and d4 multiply t^2, t^3 and t^4 in the factor that shrinks the semi-major axis. They
    // carry c1 to the second, third and fourth power, so a zero bstar makes them zero.
    const Lanes d2 = 4.0 * a0 * xi * c1sq;
    const Lanes tau = d2 * xi * c1 / 3.0;
    const Lanes d3 = (17.0 * a0 + s) * tau;
    const Lanes d4 = 0.5 * tau * a0 * xi * (221.0 * a0 + 31.0 * s) * c1;
    // t3cof to t5cof extend the t2cof t^2 term of the mean longitude up to t^5, and each is built
    // from the d terms before it.
    const Lanes t3cof = d2 + 2.0 * c1sq;
    const Lanes t4cof = 0.25 * (3.0 * d3 + c1 * (12.0 * d2 + 10.0 * c1sq));
    const Lanes t5cof = 0.2 * (3.0 * d4 + 12.0 * c1 * d3 + 6.0 * d2 * d2
                               + 15.0 * c1sq * (2.0 * d2 + c1sq));

    SatelliteRecord* records[k_lanes];
    LaneMask deep = first_lanes(0);
    for (int l = 0; l < k_lanes; ++l) records[l] = points[l < count ? l : 0].record;
    for (int l = 0; l < count; ++l) {
        // 1. Clear every derived field; isimp 0, method 'n'.
        SatelliteRecord& record = *records[l];
        // The inputs already sit in the lanes, so clearing here loses nothing. It also wipes
        // resonance and integrator state left by an earlier use of the record.
        record = SatelliteRecord{};
        record.isimp = 0;
        record.method = 'n';

        // 2. The mean elements (xno now Brouwer's), the operation mode, and
        // what steps 4 to 6 set whatever the guard.
        record.bstar = bstar[l];
        record.ecc0 = ecc0[l];
        record.argp0 = argp0[l];
        record.incl0 = incl0[l];
        record.m0 = m0[l];
        record.xno = xno[l];
        record.node0 = node0[l];
        record.operation_mode = mode;
        record.x3thm1 = x3thm1[l];
        record.gst0 = gst0[l];
        record.error = 0;
        // A lane that fails the guard keeps zero coefficients, method 'n' and isimp 0; error stays
        // 0 here, so the failure shows up only in propagation.
        if (!derived.on[l]) continue;

        // 8. and 9.
        record.isimp = simplified.on[l] ? 1 : 0;
        record.eta = eta[l];
        record.c1 = c1[l];
        record.x1mth2 = x1mth2[l];
        record.sin_incl0 = sigma[l];
        record.cos_incl0 = theta[l];
        record.c4 = c4[l];
        record.c5 = c5[l];
        record.xmdot = xmdot[l];
        record.omgdot = omgdot[l];
        record.xnodot = xnodot[l];
        record.omgcof = omgcof[l];
        record.xmcof = xmcof[l];
        record.xnodcf = xnodcf[l];
        record.t2cof = t2cof[l];
        record.xlcof = xlcof[l];
        record.aycof = aycof[l];
        record.delmo = delmo[l];
        record.sinmo = sin_m0[l];
        record.x7thm1 = x7thm1[l];

        // 10. Deep space: period of 225 minutes or more.
        if (k_two_pi / record.xno >= 225.0) {
            // The period is 2 pi / xno with the converted mean motion: 0.0044 rad/min gives about
            // 1428 min and is deep space, 0.06 gives about 105 min and is not.
            record.method = 'd';
            // Overrides the perigee test above: a deep-space record uses simplified drag however
            // high its perigee, and step 11 skips it.
            record.isimp = 1;
            deep.on[l] = true;
        }
    }

    // 10. The lunar-solar set-up of the deep-space lanes side by side, then
    // their resonance set-up lane by lane.
    if (deep.any()) {
        LunarSolarTermsOf<Lanes> terms;
        deep_space_common_points(deep, epoch, ecc0, argp0, 0.0, incl0, node0, xno, records,
                                 terms);
        for (int l = 0; l < count; ++l) {
            // Runs after the shared call has filled terms; each deep lane takes its own slice, and
            // its record already holds the near-earth rates.
            if (deep.on[l]) deep_space_init(model, *records[l], lane_terms(terms, l), 0.0);
        }
    }

    // 11.
    for (int l = 0; l < count; ++l) {
        SatelliteRecord& record = *records[l];
        // isimp is read back from the record, not from the simplified mask, because deep space may
        // have set it to 1 since. Skipped records keep the zeros from the clearing.
        if (!derived.on[l] || record.isimp == 1) continue;
        record.d2 = d2[l];
        record.d3 = d3[l];
        record.d4 = d4[l];
        record.t3cof = t3cof[l];
        record.t4cof = t4cof[l];
        record.t5cof = t5cof[l];
    }
}

void sgp4_init_terms(GravityModel model, OperationMode mode, double epoch,
                     double bstar, double ecc0, double argp0, double incl0,
                     double m0, double xno, double node0, SatelliteRecord& record)
{
    // The values must follow the field order of InitPoint: eight are doubles, so a swapped pair
    // would still compile.
    const InitPoint point{epoch, bstar, ecc0, argp0, incl0, m0, xno, node0, &record};
    sgp4_init_terms_points(model, mode, &point, 1);
}

bool sgp4_init(GravityModel model, OperationMode mode, int32_t satnum,
               double epoch, double bstar, double ecc0, double argp0,
               double incl0, double m0, double xno, double node0,
               SatelliteRecord& record)
{
    (void)satnum;

    // 1.-11.
    sgp4_init_terms(model, mode, epoch, bstar, ecc0, argp0, incl0, m0, xno, node0, record);

    // 12. Propagation to epoch sets the element set's status.
    double r[3];
    double v[3];
    // r and v are discarded and may stay unset after an error; the call matters for what it writes
    // into the record, such as error, t and the deep-space inclination terms.
    sgp4_propagate(model, record, 0.0, r, v);
    return true;
}
