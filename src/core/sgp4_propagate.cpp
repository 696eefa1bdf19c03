#include "sgp4.h"
#include "sgp4_pair.h"

#include "../deep/deep_space.h"
#include "model_constants.h"

#include <cmath>

namespace {

// One propagation between its steps: its record, time and output vectors,
// its status, and the working quantities that cross from one step to the
// next. A deep-space record rewrites aycof, xlcof, x3thm1, x1mth2 and x7thm1
// from the perturbed inclination; each propagation reads its own copies, so
// two propagations of one record can go side by side.
struct Propagation {
    SatelliteRecord* rec;
    double t;
    double* r;
    double* v;
    int32_t error;  // 0 while the steps go on

    double m, argp, node, e, incl, n, a, fl;
    double si, ci;
    double aycof, xlcof, x3thm1, x1mth2, x7thm1;
    double axn, ayn, u_kepler;
    double se, ce;
};

// Steps 2 to 9: secular gravity, drag, the lunar-solar secular terms, the
// semi-major axis. False when the point fails (error set).
[[gnu::noinline]] bool secular_terms(const GravityConstants& g, Propagation& p)
{
    SatelliteRecord& rec = *p.rec;
    const double xke = g.xke;
    const double t = p.t;

    // 2. Reset; the record's error is written when the propagation ends.
    p.error = 0;
    rec.t = t;

    // 3. Secular gravity, and the drag term of the node.
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double m_s = rec.m0 + rec.xmdot * t;
    const double argp_s = rec.argp0 + rec.omgdot * t;
    const double node_s = rec.node0 + rec.xnodot * t;
    double m = m_s;
    double argp = argp_s;
    double node = node_s + rec.xnodcf * t2;

    // 4. Drag: first terms.
    double fa = 1.0 - rec.c1 * t;
    double fe = rec.bstar * rec.c4 * t;
    double fl = rec.t2cof * t2;

    // 5. Drag: further terms, full model only.
    if (rec.isimp != 1) {
        const double x = 1.0 + rec.eta * std::cos(m_s);
        const double delta = rec.xmcof * (x * x * x - rec.delmo) + rec.omgcof * t;
        m = m_s + delta;
        argp = argp_s - delta;
        fa = fa - rec.d2 * t2 - rec.d3 * t3 - rec.d4 * t4;
        fe = fe + rec.bstar * rec.c5 * (std::sin(m) - rec.sinmo);
        fl = (fl + rec.t3cof * t3) + t4 * (rec.t4cof + t * rec.t5cof);
    }

    // 6. Working elements.
    double n = rec.xno;
    double e = rec.ecc0;
    double incl = rec.incl0;

    // 7. Lunar-solar secular terms and resonance integration.
    if (rec.method == 'd') {
        deep_space_secular(rec, t, e, argp, incl, m, node, n);
    }

    // 8. Mean motion test.
    if (n <= 0.0) {
        p.error = 2;
        return false;
    }

    // 9. Semi-major axis and eccentricity with drag.
    const double a = std::pow(xke / n, k_two_thirds) * fa * fa;
    n = xke / std::pow(a, 1.5);
    e = e - fe;

    p.m = m;
    p.argp = argp;
    p.node = node;
    p.e = e;
    p.incl = incl;
    p.n = n;
    p.a = a;
    p.fl = fl;
    return true;
}

// Steps 10 to 16: the eccentricity tests, the mean longitude, the
// lunar-solar periodics and the long-period periodics, up to the argument
// of Kepler's equation.
[[gnu::noinline]] bool long_period_terms(const GravityConstants& g, Propagation& p)
{
    SatelliteRecord& rec = *p.rec;
    double e = p.e;
    double incl = p.incl;
    double node = p.node;
    double argp = p.argp;
    double m = p.m;

    // 10. Eccentricity test; 11. floor.
    if (e >= 1.0 || e < -0.001) {
        p.error = 1;
        return false;
    }
    if (e < 1.0e-6) e = 1.0e-6;

    // 12. Mean longitude; the drag polynomial is scaled by the epoch xno.
    double lambda = ((m + rec.xno * p.fl) + argp) + node;

    // 13. Angle reduction.
    node = std::fmod(node, k_two_pi);
    argp = std::fmod(argp, k_two_pi);
    lambda = std::fmod(lambda, k_two_pi);
    m = std::fmod(lambda - argp - node, k_two_pi);

    // 14. Inclination functions.
    double si = std::sin(incl);
    double ci = std::cos(incl);
    p.aycof = rec.aycof;
    p.xlcof = rec.xlcof;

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
        si = std::sin(incl);
        ci = std::cos(incl);
        p.aycof = -0.5 * g.j3oj2 * si;
        const double xlcof_num = -0.25 * g.j3oj2 * si * (3.0 + 5.0 * ci);
        p.xlcof = std::fabs(1.0 + ci) > 1.5e-12 ? xlcof_num / (1.0 + ci)
                                                : xlcof_num / 1.5e-12;
        rec.aycof = p.aycof;
        rec.xlcof = p.xlcof;
    }

    // 16. Long-period periodics.
    const double a = p.a;
    const double axn = e * std::cos(argp);
    const double q = 1.0 / (a * (1.0 - e * e));
    const double ayn = e * std::sin(argp) + q * p.aycof;
    const double lambda_l = ((m + argp) + node) + q * p.xlcof * axn;
    p.u_kepler = std::fmod(lambda_l - node, k_two_pi);

    p.e = e;
    p.incl = incl;
    p.node = node;
    p.argp = argp;
    p.si = si;
    p.ci = ci;
    p.axn = axn;
    p.ayn = ayn;
    return true;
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

// Steps 18 to 23: the short-period periodics, position and velocity, the
// decay test.
[[gnu::noinline]] void short_period_terms(const GravityConstants& g, Propagation& p)
{
    SatelliteRecord& rec = *p.rec;
    const double xke = g.xke;
    const double vkm = (g.radius_earth * xke) / 60.0;
    const double a = p.a;
    const double axn = p.axn;
    const double ayn = p.ayn;
    const double se = p.se;
    const double ce = p.ce;
    const double n = p.n;
    const double ci = p.ci;
    const double si = p.si;

    // 18. Short-period preliminaries.
    const double ece = axn * ce + ayn * se;
    const double ese = axn * se - ayn * ce;
    const double el2 = axn * axn + ayn * ayn;
    const double pl = a * (1.0 - el2);
    if (pl < 0.0) {
        p.error = 4;
        return;
    }
    const double rl = a * (1.0 - ece);
    const double rdot_l = std::sqrt(a) * ese / rl;
    const double rfdot_l = std::sqrt(pl) / rl;
    const double beta_l = std::sqrt(1.0 - el2);
    const double w = ese / (1.0 + beta_l);
    const double sinu = a / rl * (se - ayn - axn * w);
    const double cosu = a / rl * (ce - axn + ayn * w);
    const double u = std::atan2(sinu, cosu);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    const double inv_pl = 1.0 / pl;
    const double kappa1 = 0.5 * g.j2 * inv_pl;
    const double kappa2 = kappa1 * inv_pl;

    // 19. Inclination functions of the perturbed inclination (deep space).
    double x3thm1 = rec.x3thm1;
    double x1mth2 = rec.x1mth2;
    double x7thm1 = rec.x7thm1;
    if (rec.method == 'd') {
        const double ci_sq = ci * ci;
        x3thm1 = 3.0 * ci_sq - 1.0;
        x1mth2 = 1.0 - ci_sq;
        x7thm1 = 7.0 * ci_sq - 1.0;
        rec.x3thm1 = x3thm1;
        rec.x1mth2 = x1mth2;
        rec.x7thm1 = x7thm1;
    }

    // 20. Short-period periodics.
    const double rk = rl * (1.0 - 1.5 * kappa2 * beta_l * x3thm1)
                     + 0.5 * kappa1 * x1mth2 * cos2u;
    const double uk = u - 0.25 * kappa2 * x7thm1 * sin2u;
    const double node_k = p.node + 1.5 * kappa2 * ci * sin2u;
    const double incl_k = p.incl + 1.5 * kappa2 * ci * si * cos2u;
    const double rdot_k = rdot_l - n * kappa1 * x1mth2 * sin2u / xke;
    const double rfdot_k = rfdot_l + n * kappa1 * (x1mth2 * cos2u + 1.5 * x3thm1) / xke;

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

// Propagates L points, each group of steps for every point still going
// before the next group; a point that fails a test leaves the remaining
// steps. The records are written in the order of the points. Every point
// runs the same compiled steps, one point or two: even the NaNs of a
// non-finite input come out the same.
template <int L>
void propagate(const GravityConstants& g, Propagation (&points)[L])
{
    bool going[L];
    for (int l = 0; l < L; ++l) going[l] = secular_terms(g, points[l]);
    for (int l = 0; l < L; ++l) going[l] = going[l] && long_period_terms(g, points[l]);

    // 17. Kepler's equation for the eccentric longitude, damped Newton;
    // the points iterate side by side, each until its own test stops it.
    double ecc_lon[L];
    double delta_e[L];
    int k[L];
    for (int l = 0; l < L; ++l) {
        ecc_lon[l] = going[l] ? points[l].u_kepler : 0.0;
        delta_e[l] = 9999.9;
        k[l] = 1;
        points[l].se = 0.0;
        points[l].ce = 0.0;
    }
    for (bool iterating = true; iterating;) {
        iterating = false;
        for (int l = 0; l < L; ++l) {
            if (!going[l] || !(std::fabs(delta_e[l]) >= 1.0e-12 && k[l] <= 10)) continue;
            iterating = true;
            kepler_pass(points[l], ecc_lon[l], delta_e[l]);
            ++k[l];
        }
    }

    for (int l = 0; l < L; ++l) {
        if (going[l]) short_period_terms(g, points[l]);
    }
    for (int l = 0; l < L; ++l) points[l].rec->error = points[l].error;
}

}  // namespace

bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    Propagation points[1];
    points[0].rec = &record;
    points[0].t = t;
    points[0].r = r;
    points[0].v = v;
    propagate(g, points);
    return record.error == 0;
}

bool sgp4_propagate(GravityModel model, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    // 1. Constants of the record's gravity model.
    return sgp4_propagate(gravity_model_constants(model), record, t, r, v);
}

void sgp4_propagate_pair(const GravityConstants& g, PropagationPoint& first,
                         PropagationPoint& second)
{
    Propagation points[2];
    PropagationPoint* const pair[2] = {&first, &second};
    for (int l = 0; l < 2; ++l) {
        points[l].rec = pair[l]->record;
        points[l].t = pair[l]->t;
        points[l].r = pair[l]->r;
        points[l].v = pair[l]->v;
    }
    propagate(g, points);
    first.error = points[0].error;
    second.error = points[1].error;
}
