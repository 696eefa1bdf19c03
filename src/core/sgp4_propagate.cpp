#include "sgp4.h"
#include "sgp4_points.h"

#include "../deep/deep_space.h"
#include "model_constants.h"

#include <cmath>

namespace {

// One propagation between its steps: its record, time and output vectors,
// its status, and the working quantities that cross from one step to the
// next. A deep-space record rewrites aycof, xlcof, x3thm1, x1mth2 and x7thm1
// from the perturbed inclination; each propagation reads its own copies, so
// propagations of one record can go side by side.
struct Propagation {
    SatelliteRecord* rec;
    double t;
    double* r;
    double* v;
    int32_t error;  // 0 while the steps go on

    double t2, t3, t4;
    double m_s, m, argp, node, e, incl, n, a, fa, fe, fl, lambda;
    double drag_x;  // 1 + eta cos(m_s)
    double si, ci;
    double aycof, xlcof, x3thm1, x1mth2, x7thm1;
    double axn, ayn, u_kepler;
    double se, ce;
    double rl, rdot_l, rfdot_l, beta_l, u, sin2u, cos2u, kappa1, kappa2;
};

// The steps come in groups, each ending at the mathematics calls that the
// next one waits for, so that the calls of the points of a batch come side
// by side and overlap. A group returns false when the point fails a test
// (error set).

// Steps 2 to 4, and the cosine of step 5.
[[gnu::noinline]] void secular_gravity(Propagation& p)
{
    const SatelliteRecord& rec = *p.rec;
    const double t = p.t;

    // 2. Reset; the record's t and error are written when the propagation ends.
    p.error = 0;

    // 3. Secular gravity, and the drag term of the node.
    p.t2 = t * t;
    p.t3 = p.t2 * t;
    p.t4 = p.t3 * t;
    p.m_s = rec.m0 + rec.xmdot * t;
    p.argp = rec.argp0 + rec.omgdot * t;
    p.node = (rec.node0 + rec.xnodot * t) + rec.xnodcf * p.t2;
    p.m = p.m_s;

    // 4. Drag: first terms.
    p.fa = 1.0 - rec.c1 * t;
    p.fe = rec.bstar * rec.c4 * t;
    p.fl = rec.t2cof * p.t2;

    if (rec.isimp != 1) p.drag_x = 1.0 + rec.eta * std::cos(p.m_s);
}

// 5. Drag: further terms, full model only.
[[gnu::noinline]] void drag_terms(Propagation& p)
{
    const SatelliteRecord& rec = *p.rec;
    const double t = p.t;
    const double x = p.drag_x;
    const double delta = rec.xmcof * (x * x * x - rec.delmo) + rec.omgcof * t;
    p.m = p.m_s + delta;
    p.argp = p.argp - delta;
    p.fa = p.fa - rec.d2 * p.t2 - rec.d3 * p.t3 - rec.d4 * p.t4;
    p.fe = p.fe + rec.bstar * rec.c5 * (std::sin(p.m) - rec.sinmo);
    p.fl = (p.fl + rec.t3cof * p.t3) + p.t4 * (rec.t4cof + t * rec.t5cof);
}

// Steps 6 to 8 and the semi-major axis of step 9.
[[gnu::noinline]] bool semi_major_axis(const GravityConstants& g, Propagation& p)
{
    SatelliteRecord& rec = *p.rec;

    // 6. Working elements.
    p.n = rec.xno;
    p.e = rec.ecc0;
    p.incl = rec.incl0;

    // 7. Lunar-solar secular terms and resonance integration.
    if (rec.method == 'd') {
        deep_space_secular(rec, p.t, p.e, p.argp, p.incl, p.m, p.node, p.n);
    }

    // 8. Mean motion test.
    if (p.n <= 0.0) {
        p.error = 2;
        return false;
    }

    // 9. Semi-major axis with drag.
    p.a = std::pow(g.xke / p.n, k_two_thirds) * p.fa * p.fa;
    return true;
}

// The rest of step 9, steps 10 to 14, and the reduction of the node, the
// perigee and the mean longitude.
[[gnu::noinline]] bool mean_longitude(const GravityConstants& g, Propagation& p)
{
    const SatelliteRecord& rec = *p.rec;

    // 9. Mean motion and eccentricity with drag.
    p.n = g.xke / std::pow(p.a, 1.5);
    double e = p.e - p.fe;

    // 10. Eccentricity test; 11. floor.
    if (e >= 1.0 || e < -0.001) {
        p.error = 1;
        return false;
    }
    if (e < 1.0e-6) e = 1.0e-6;
    p.e = e;

    // 12. Mean longitude; the drag polynomial is scaled by the epoch xno.
    const double lambda = ((p.m + rec.xno * p.fl) + p.argp) + p.node;

    // 13. Angle reduction (the mean anomaly follows in the next group).
    p.node = std::fmod(p.node, k_two_pi);
    p.argp = std::fmod(p.argp, k_two_pi);
    p.lambda = std::fmod(lambda, k_two_pi);

    // 14. Inclination functions.
    p.si = std::sin(p.incl);
    p.ci = std::cos(p.incl);
    p.aycof = rec.aycof;
    p.xlcof = rec.xlcof;
    return true;
}

// The mean anomaly of step 13, steps 15 and 16 up to the argument of
// Kepler's equation.
[[gnu::noinline]] bool long_period_terms(const GravityConstants& g, Propagation& p)
{
    SatelliteRecord& rec = *p.rec;
    double e = p.e;
    double incl = p.incl;
    double node = p.node;
    double argp = p.argp;
    double m = std::fmod(p.lambda - argp - node, k_two_pi);

    // 15. Lunar-solar periodics.
    if (rec.method == 'd') {
        deep_space_periodics(rec, p.t, rec.operation_mode, e, incl, node, argp, m);
        if (incl < 0.0) {
            incl = -incl;
            node = node + k_pi;
            argp = argp - k_pi;
        }
        if (e < 0.0 || e > 1.0) {
            p.error = 3;
            return false;
        }
        p.si = std::sin(incl);
        p.ci = std::cos(incl);
        const double si = p.si;
        const double ci = p.ci;
        p.aycof = -0.5 * g.j3oj2 * si;
        const double xlcof_num = -0.25 * g.j3oj2 * si * (3.0 + 5.0 * ci);
        p.xlcof = std::fabs(1.0 + ci) > 1.5e-12 ? xlcof_num / (1.0 + ci)
                                                : xlcof_num / 1.5e-12;
    }

    // 16. Long-period periodics.
    const double a = p.a;
    p.axn = e * std::cos(argp);
    const double q = 1.0 / (a * (1.0 - e * e));
    p.ayn = e * std::sin(argp) + q * p.aycof;
    p.m = m;
    p.e = e;
    p.incl = incl;
    p.node = node;
    p.argp = argp;
    p.lambda = ((m + argp) + node) + q * p.xlcof * p.axn;
    return true;
}

// The argument of Kepler's equation, the end of step 16.
[[gnu::noinline]] void kepler_argument(Propagation& p)
{
    p.u_kepler = std::fmod(p.lambda - p.node, k_two_pi);
}

// One pass of the damped Newton iteration of step 17: the correction of the
// eccentric longitude E, limited to 0.95 in size, applied to E; sE and cE
// of the pass are kept for the short-period terms.
[[gnu::noinline]] void kepler_pass(Propagation& p, double& ecc_lon, double& delta_e)
{
    const double se = std::sin(ecc_lon);
    const double ce = std::cos(ecc_lon);
    delta_e = (p.u_kepler - p.ayn * ce + p.axn * se - ecc_lon) / (1.0 - ce * p.axn - se * p.ayn);
    if (std::fabs(delta_e) >= 0.95) delta_e = delta_e > 0.0 ? 0.95 : -0.95;
    ecc_lon = ecc_lon + delta_e;
    p.se = se;
    p.ce = ce;
}

// 18. Short-period preliminaries, up to the argument of latitude.
[[gnu::noinline]] bool short_period_preliminaries(const GravityConstants& g, Propagation& p)
{
    const double a = p.a;
    const double axn = p.axn;
    const double ayn = p.ayn;
    const double se = p.se;
    const double ce = p.ce;

    const double ece = axn * ce + ayn * se;
    const double ese = axn * se - ayn * ce;
    const double el2 = axn * axn + ayn * ayn;
    const double pl = a * (1.0 - el2);
    if (pl < 0.0) {
        p.error = 4;
        return false;
    }
    const double rl = a * (1.0 - ece);
    p.rl = rl;
    p.rdot_l = std::sqrt(a) * ese / rl;
    p.rfdot_l = std::sqrt(pl) / rl;
    p.beta_l = std::sqrt(1.0 - el2);
    const double w = ese / (1.0 + p.beta_l);
    const double sinu = a / rl * (se - ayn - axn * w);
    const double cosu = a / rl * (ce - axn + ayn * w);
    p.u = std::atan2(sinu, cosu);
    p.sin2u = (cosu + cosu) * sinu;
    p.cos2u = 1.0 - 2.0 * sinu * sinu;
    const double inv_pl = 1.0 / pl;
    p.kappa1 = 0.5 * g.j2 * inv_pl;
    p.kappa2 = p.kappa1 * inv_pl;
    return true;
}

// Steps 19 to 23: the short-period periodics, position and velocity, the
// decay test.
[[gnu::noinline]] void position_velocity(const GravityConstants& g, Propagation& p)
{
    const SatelliteRecord& rec = *p.rec;
    const double xke = g.xke;
    const double vkm = (g.radius_earth * xke) / 60.0;
    const double n = p.n;
    const double ci = p.ci;
    const double si = p.si;
    const double kappa1 = p.kappa1;
    const double kappa2 = p.kappa2;
    const double sin2u = p.sin2u;
    const double cos2u = p.cos2u;

    // 19. Inclination functions of the perturbed inclination (deep space).
    if (rec.method == 'd') {
        const double ci_sq = ci * ci;
        p.x3thm1 = 3.0 * ci_sq - 1.0;
        p.x1mth2 = 1.0 - ci_sq;
        p.x7thm1 = 7.0 * ci_sq - 1.0;
    } else {
        p.x3thm1 = rec.x3thm1;
        p.x1mth2 = rec.x1mth2;
        p.x7thm1 = rec.x7thm1;
    }
    const double x3thm1 = p.x3thm1;
    const double x1mth2 = p.x1mth2;
    const double x7thm1 = p.x7thm1;

    // 20. Short-period periodics.
    const double rk = p.rl * (1.0 - 1.5 * kappa2 * p.beta_l * x3thm1)
                     + 0.5 * kappa1 * x1mth2 * cos2u;
    const double uk = p.u - 0.25 * kappa2 * x7thm1 * sin2u;
    const double node_k = p.node + 1.5 * kappa2 * ci * sin2u;
    const double incl_k = p.incl + 1.5 * kappa2 * ci * si * cos2u;
    const double rdot_k = p.rdot_l - n * kappa1 * x1mth2 * sin2u / xke;
    const double rfdot_k = p.rfdot_l + n * kappa1 * (x1mth2 * cos2u + 1.5 * x3thm1) / xke;

    // 21. Orientation vectors of the orbit plane.
    const double sin_uk = std::sin(uk);
    const double cos_uk = std::cos(uk);
    const double sin_nodek = std::sin(node_k);
    const double cos_nodek = std::cos(node_k);
    const double sin_ik = std::sin(incl_k);
    const double cos_ik = std::cos(incl_k);
    const double mx = -sin_nodek * cos_ik;
    const double my = cos_nodek * cos_ik;
    const double px = mx * sin_uk + cos_nodek * cos_uk;
    const double py = my * sin_uk + sin_nodek * cos_uk;
    const double pz = sin_ik * sin_uk;
    const double qx = mx * cos_uk - cos_nodek * sin_uk;
    const double qy = my * cos_uk - sin_nodek * sin_uk;
    const double qz = sin_ik * cos_uk;

    // 22. Position (km) and velocity (km/s).
    double* r = p.r;
    double* v = p.v;
    r[0] = (rk * px) * g.radius_earth;
    r[1] = (rk * py) * g.radius_earth;
    r[2] = (rk * pz) * g.radius_earth;
    v[0] = (rdot_k * px + rfdot_k * qx) * vkm;
    v[1] = (rdot_k * py + rfdot_k * qy) * vkm;
    v[2] = (rdot_k * pz + rfdot_k * qz) * vkm;

    // 23. Decay test.
    if (rk < 1.0) p.error = 6;
}

}  // namespace

// Every group of steps runs for every point still going before the next
// group; a point that fails a test leaves the remaining steps. Every point
// runs the same compiled steps, alone or among others: even the NaNs of a
// non-finite input come out the same. Points sharing a record reach the
// resonance integrator in their order, and the record is written in their
// order, so it ends as the last propagation alone would leave it.
void sgp4_propagate_points(const GravityConstants& g, PropagationPoint* points, int count)
{
    Propagation p[k_max_propagation_points];
    for (int l = 0; l < count; ++l) {
        p[l].rec = points[l].record;
        p[l].t = points[l].t;
        p[l].r = points[l].r;
        p[l].v = points[l].v;
        secular_gravity(p[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (p[l].rec->isimp != 1) drag_terms(p[l]);
    }
    for (int l = 0; l < count; ++l) semi_major_axis(g, p[l]);
    for (int l = 0; l < count; ++l) {
        if (p[l].error == 0) mean_longitude(g, p[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (p[l].error == 0) long_period_terms(g, p[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (p[l].error == 0) kepler_argument(p[l]);
    }

    // 17. Kepler's equation for the eccentric longitude, damped Newton;
    // the points iterate side by side, each until its own test stops it.
    double ecc_lon[k_max_propagation_points];
    double delta_e[k_max_propagation_points];
    int k[k_max_propagation_points];
    for (int l = 0; l < count; ++l) {
        ecc_lon[l] = p[l].error == 0 ? p[l].u_kepler : 0.0;
        delta_e[l] = 9999.9;
        k[l] = 1;
        p[l].se = 0.0;
        p[l].ce = 0.0;
    }
    for (bool iterating = true; iterating;) {
        iterating = false;
        for (int l = 0; l < count; ++l) {
            if (p[l].error != 0 || !(std::fabs(delta_e[l]) >= 1.0e-12 && k[l] <= 10)) continue;
            iterating = true;
            kepler_pass(p[l], ecc_lon[l], delta_e[l]);
            ++k[l];
        }
    }

    for (int l = 0; l < count; ++l) {
        if (p[l].error == 0) short_period_preliminaries(g, p[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (p[l].error == 0) position_velocity(g, p[l]);
    }

    // The record as the propagations leave it, in their order.
    for (int l = 0; l < count; ++l) {
        SatelliteRecord& rec = *p[l].rec;
        rec.t = p[l].t;
        rec.error = p[l].error;
        const int32_t e = p[l].error;
        if (rec.method == 'd' && e != 1 && e != 2 && e != 3) {
            rec.aycof = p[l].aycof;
            rec.xlcof = p[l].xlcof;
            if (e != 4) {
                rec.x3thm1 = p[l].x3thm1;
                rec.x1mth2 = p[l].x1mth2;
                rec.x7thm1 = p[l].x7thm1;
            }
        }
        points[l].error = p[l].error;
    }
}

bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    PropagationPoint point{&record, t, r, v, 0};
    sgp4_propagate_points(g, &point, 1);
    return record.error == 0;
}

bool sgp4_propagate(GravityModel model, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    // 1. Constants of the record's gravity model.
    return sgp4_propagate(gravity_model_constants(model), record, t, r, v);
}
