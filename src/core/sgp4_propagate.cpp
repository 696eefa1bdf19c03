#include "sgp4.h"

#include "../deep/deep_space.h"
#include "model_constants.h"

#include <cmath>

bool sgp4_propagate(GravityModel model, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    // 1. Constants; vkm turns the model's velocity unit into km/s.
    const GravityConstants g = gravity_model_constants(model);
    const double xke = g.xke;
    const double vkm = (g.radius_earth * xke) / 60.0;

    // 2. Reset.
    record.error = 0;
    record.t = t;

    // 3. Secular gravity, and the drag term of the node.
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double m_s = record.m0 + record.xmdot * t;
    const double argp_s = record.argp0 + record.omgdot * t;
    const double node_s = record.node0 + record.xnodot * t;
    double m = m_s;
    double argp = argp_s;
    double node = node_s + record.xnodcf * t2;

    // 4. Drag: first terms.
    double fa = 1.0 - record.c1 * t;
    double fe = record.bstar * record.c4 * t;
    double fl = record.t2cof * t2;

    // 5. Drag: further terms, full model only.
    if (record.isimp != 1) {
        const double x = 1.0 + record.eta * std::cos(m_s);
        const double delta = record.xmcof * (x * x * x - record.delmo) + record.omgcof * t;
        m = m_s + delta;
        argp = argp_s - delta;
        fa = fa - record.d2 * t2 - record.d3 * t3 - record.d4 * t4;
        fe = fe + record.bstar * record.c5 * (std::sin(m) - record.sinmo);
        fl = (fl + record.t3cof * t3) + t4 * (record.t4cof + t * record.t5cof);
    }

    // 6. Working elements.
    double n = record.xno;
    double e = record.ecc0;
    double incl = record.incl0;

    // 7. Lunar-solar secular terms and resonance integration.
    if (record.method == 'd') {
        deep_space_secular(record, t, e, argp, incl, m, node, n);
    }

    // 8. Mean motion test.
    if (n <= 0.0) {
        record.error = 2;
        return false;
    }

    // 9. Semi-major axis and eccentricity with drag.
    const double a = std::pow(xke / n, k_two_thirds) * fa * fa;
    n = xke / std::pow(a, 1.5);
    e = e - fe;

    // 10. Eccentricity test; 11. floor.
    if (e >= 1.0 || e < -0.001) {
        record.error = 1;
        return false;
    }
    if (e < 1.0e-6) e = 1.0e-6;

    // 12. Mean longitude; the drag polynomial is scaled by the epoch xno.
    double lambda = ((m + record.xno * fl) + argp) + node;

    // 13. Angle reduction.
    node = std::fmod(node, k_two_pi);
    argp = std::fmod(argp, k_two_pi);
    lambda = std::fmod(lambda, k_two_pi);
    m = std::fmod(lambda - argp - node, k_two_pi);

    // 14. Inclination functions.
    double si = std::sin(incl);
    double ci = std::cos(incl);

    // 15. Lunar-solar periodics.
    if (record.method == 'd') {
        deep_space_periodics(record, record.t, record.operation_mode, e, incl,
                             node, argp, m);
        if (incl < 0.0) {
            incl = -incl;
            node = node + k_pi;
            argp = argp - k_pi;
        }
        if (e < 0.0 || e > 1.0) {
            record.error = 3;
            return false;
        }
        si = std::sin(incl);
        ci = std::cos(incl);
        record.aycof = -0.5 * g.j3oj2 * si;
        const double xlcof_num = -0.25 * g.j3oj2 * si * (3.0 + 5.0 * ci);
        record.xlcof = std::fabs(1.0 + ci) > 1.5e-12 ? xlcof_num / (1.0 + ci)
                                                         : xlcof_num / 1.5e-12;
    }

    // 16. Long-period periodics.
    const double axn = e * std::cos(argp);
    const double q = 1.0 / (a * (1.0 - e * e));
    const double ayn = e * std::sin(argp) + q * record.aycof;
    const double lambda_l = ((m + argp) + node) + q * record.xlcof * axn;
    const double u_kepler = std::fmod(lambda_l - node, k_two_pi);

    // 17. Kepler's equation for the eccentric longitude, damped Newton.
    double ecc_lon = u_kepler;
    double delta_e = 9999.9;
    double se = 0.0;
    double ce = 0.0;
    for (int k = 1; std::fabs(delta_e) >= 1.0e-12 && k <= 10; ++k) {
        se = std::sin(ecc_lon);
        ce = std::cos(ecc_lon);
        delta_e = (u_kepler - ayn * ce + axn * se - ecc_lon)
             / (1.0 - ce * axn - se * ayn);
        if (std::fabs(delta_e) >= 0.95) delta_e = delta_e > 0.0 ? 0.95 : -0.95;
        ecc_lon = ecc_lon + delta_e;
    }

    // 18. Short-period preliminaries.
    const double ece = axn * ce + ayn * se;
    const double ese = axn * se - ayn * ce;
    const double el2 = axn * axn + ayn * ayn;
    const double pl = a * (1.0 - el2);
    if (pl < 0.0) {
        record.error = 4;
        return false;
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
    if (record.method == 'd') {
        const double ci_sq = ci * ci;
        record.x3thm1 = 3.0 * ci_sq - 1.0;
        record.x1mth2 = 1.0 - ci_sq;
        record.x7thm1 = 7.0 * ci_sq - 1.0;
    }

    // 20. Short-period periodics.
    const double rk = rl * (1.0 - 1.5 * kappa2 * beta_l * record.x3thm1)
                     + 0.5 * kappa1 * record.x1mth2 * cos2u;
    const double uk = u - 0.25 * kappa2 * record.x7thm1 * sin2u;
    const double node_k = node + 1.5 * kappa2 * ci * sin2u;
    const double incl_k = incl + 1.5 * kappa2 * ci * si * cos2u;
    const double rdot_k = rdot_l - n * kappa1 * record.x1mth2 * sin2u / xke;
    const double rfdot_k = rfdot_l + n * kappa1 * (record.x1mth2 * cos2u + 1.5 * record.x3thm1) / xke;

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
    r[0] = (rk * px) * g.radius_earth;
    r[1] = (rk * py) * g.radius_earth;
    r[2] = (rk * pz) * g.radius_earth;
    v[0] = (rdot_k * px + rfdot_k * qx) * vkm;
    v[1] = (rdot_k * py + rfdot_k * qy) * vkm;
    v[2] = (rdot_k * pz + rfdot_k * qz) * vkm;

    // 23. Decay test.
    if (rk < 1.0) {
        record.error = 6;
        return false;
    }
    return true;
}
