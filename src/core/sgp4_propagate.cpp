#include "sgp4.h"
#include "sgp4_points.h"

#include "../deep/deep_space.h"
#include "fmod_two_pi.h"
#include "lanes.h"
#include "long_period.h"
#include "model_constants.h"

#include <cmath>

namespace {

// Lanes still propagating: a lane leaves at the first test it fails.
struct LaneStatus {
    LaneMask going;
    int32_t error[k_lanes];

    // Sets `code` for the going lanes where `failed` holds.
    template <typename Test>
    void fail(int32_t code, Test failed)
    {
        for (int l = 0; l < k_lanes; ++l) {
            if (going.on[l] && failed(l)) {
                error[l] = code;
                going.on[l] = false;
            }
        }
    }
};

}  // namespace

void gather_records(LaneRecords& R, SatelliteRecord* const* records, int count)
{
    for (int l = 0; l < k_lanes; ++l) {
        SatelliteRecord& rec = *records[l < count ? l : 0];
        R.rec[l] = &rec;
        R.drag.on[l] = rec.isimp != 1;
        R.deep.on[l] = rec.method == 'd';
        R.m0[l] = rec.m0;
        R.xmdot[l] = rec.xmdot;
        R.argp0[l] = rec.argp0;
        R.omgdot[l] = rec.omgdot;
        R.node0[l] = rec.node0;
        R.xnodot[l] = rec.xnodot;
        R.xnodcf[l] = rec.xnodcf;
        R.c1[l] = rec.c1;
        R.bstar[l] = rec.bstar;
        R.c4[l] = rec.c4;
        R.c5[l] = rec.c5;
        R.t2cof[l] = rec.t2cof;
        R.t3cof[l] = rec.t3cof;
        R.t4cof[l] = rec.t4cof;
        R.t5cof[l] = rec.t5cof;
        R.eta[l] = rec.eta;
        R.xmcof[l] = rec.xmcof;
        R.delmo[l] = rec.delmo;
        R.omgcof[l] = rec.omgcof;
        R.d2[l] = rec.d2;
        R.d3[l] = rec.d3;
        R.d4[l] = rec.d4;
        R.sinmo[l] = rec.sinmo;
        R.xno[l] = rec.xno;
        R.ecc0[l] = rec.ecc0;
        R.incl0[l] = rec.incl0;
        R.sin_incl0[l] = rec.sin_incl0;
        R.cos_incl0[l] = rec.cos_incl0;
        R.aycof[l] = rec.aycof;
        R.xlcof[l] = rec.xlcof;
        R.x3thm1[l] = rec.x3thm1;
        R.x1mth2[l] = rec.x1mth2;
        R.x7thm1[l] = rec.x7thm1;
    }
}

// Every step runs for every point still going before the next step; a point
// that fails a test leaves the remaining steps. A point makes the same
// operations alone or in any lane, so every number it gives is the same bit
// for bit; only the sign and payload of a NaN may differ with the lane (the
// batch writes every NaN as one). Points sharing a record reach the
// resonance integrator in their order, and the record is written in their
// order, so it ends as the last propagation alone would leave it.
void sgp4_propagate_points(const GravityConstants& g, const LaneRecords& R,
                           PropagationPoint* points, int count)
{
    const double xke = g.xke;
    Lanes t;
    LaneStatus s;
    for (int l = 0; l < k_lanes; ++l) {
        t[l] = points[l < count ? l : 0].t;
        s.going.on[l] = l < count;
        // 2. Reset; the record's t and error are written when the propagation ends.
        s.error[l] = 0;
    }

    // 3. Secular gravity, and the drag term of the node.
    const Lanes t2 = t * t;
    const Lanes t3 = t2 * t;
    const Lanes t4 = t3 * t;
    const Lanes m_s = R.m0 + R.xmdot * t;
    const Lanes argp_s = R.argp0 + R.omgdot * t;
    const Lanes node_s = R.node0 + R.xnodot * t;
    Lanes m = m_s;
    Lanes argp = argp_s;
    Lanes node = node_s + R.xnodcf * t2;

    // 4. Drag: first terms.
    Lanes fa = 1.0 - R.c1 * t;
    Lanes fe = R.bstar * R.c4 * t;
    Lanes fl = R.t2cof * t2;

    // 5. Drag: further terms, full model only.
    const LaneMask drag = both(s.going, R.drag);
    if (drag.any()) {
        const Lanes x = 1.0 + R.eta * cos(drag, m_s);
        const Lanes delta = R.xmcof * (x * x * x - R.delmo) + R.omgcof * t;
        m = select(drag, m_s + delta, m);
        argp = select(drag, argp_s - delta, argp);
        fa = select(drag, fa - R.d2 * t2 - R.d3 * t3 - R.d4 * t4, fa);
        fe = select(drag, fe + R.bstar * R.c5 * (sin(drag, m) - R.sinmo), fe);
        fl = select(drag, (fl + R.t3cof * t3) + t4 * (R.t4cof + t * R.t5cof), fl);
    }

    // 6. Working elements.
    Lanes n = R.xno;
    Lanes e = R.ecc0;
    Lanes incl = R.incl0;

    // 7. Lunar-solar secular terms and resonance integration, point by point.
    for (int l = 0; l < k_lanes; ++l) {
        if (s.going.on[l] && R.deep.on[l]) {
            deep_space_secular(*R.rec[l], t[l], e[l], argp[l], incl[l], m[l], node[l], n[l]);
        }
    }

    // 8. Mean motion test.
    s.fail(2, [&](int l) { return n[l] <= 0.0; });

    // 9. Semi-major axis, mean motion and eccentricity with drag.
    const Lanes a = pow(s.going, xke / n, k_two_thirds) * fa * fa;
    n = xke / pow(s.going, a, 1.5);
    e = e - fe;

    // 10. Eccentricity test; 11. floor.
    s.fail(1, [&](int l) { return e[l] >= 1.0 || e[l] < -0.001; });
    for (int l = 0; l < k_lanes; ++l) {
        if (e[l] < 1.0e-6) e[l] = 1.0e-6;
    }

    // 12. Mean longitude; the drag polynomial is scaled by the epoch xno.
    Lanes lambda = ((m + R.xno * fl) + argp) + node;

    // 13. Angle reduction.
    node = fmod_two_pi(s.going, node);
    argp = fmod_two_pi(s.going, argp);
    lambda = fmod_two_pi(s.going, lambda);
    m = fmod_two_pi(s.going, lambda - argp - node);

    // 14. Inclination functions: a near-earth inclination is the epoch's,
    // whose sine and cosine initialisation keeps; a deep-space point takes
    // them from its perturbed inclination in step 15.
    Lanes si = R.sin_incl0;
    Lanes ci = R.cos_incl0;
    Lanes aycof = R.aycof;
    Lanes xlcof = R.xlcof;

    // 15. Lunar-solar periodics side by side; then, point by point, the
    // tests and inclination functions of the perturbed elements.
    const LaneMask periodic = both(s.going, R.deep);
    if (periodic.any()) {
        OperationMode modes[k_lanes];
        for (int l = 0; l < k_lanes; ++l) modes[l] = R.rec[l]->operation_mode;
        deep_space_periodics_points(R.rec, modes, periodic, t, e, incl, node, argp, m);
    }
    for (int l = 0; l < k_lanes; ++l) {
        if (!periodic.on[l]) continue;
        if (incl[l] < 0.0) {
            incl[l] = -incl[l];
            node[l] = node[l] + k_pi;
            argp[l] = argp[l] - k_pi;
        }
        if (e[l] < 0.0 || e[l] > 1.0) {
            s.error[l] = 3;
            s.going.on[l] = false;
        }
    }
    const LaneMask perturbed = both(periodic, s.going);
    if (perturbed.any()) {
        Lanes si_p, ci_p;
        sin_cos(perturbed, incl, si_p, ci_p);
        si = select(perturbed, si_p, si);
        ci = select(perturbed, ci_p, ci);
        aycof = select(perturbed, long_period_aycof(g.j3oj2, si), aycof);
        xlcof = select(perturbed, long_period_xlcof(g.j3oj2, si, ci), xlcof);
    }

    // 16. Long-period periodics.
    Lanes sin_argp, cos_argp;
    sin_cos(s.going, argp, sin_argp, cos_argp);
    const Lanes axn = e * cos_argp;
    const Lanes q = 1.0 / (a * (1.0 - e * e));
    const Lanes ayn = e * sin_argp + q * aycof;
    const Lanes lambda_l = ((m + argp) + node) + q * xlcof * axn;
    const Lanes u_kepler = fmod_two_pi(s.going, lambda_l - node);

    // 17. Kepler's equation for the eccentric longitude, damped Newton: each
    // pass corrects E by at most 0.95; a lane stops at its own test, and
    // sE, cE of its last pass serve the short-period terms.
    Lanes ecc_lon = u_kepler;
    Lanes delta_e = broadcast(9999.9);
    Lanes se = broadcast(0.0);
    Lanes ce = broadcast(0.0);
    LaneMask iterating = s.going;
    for (int k = 1; iterating.any(); ++k) {
        Lanes se_k, ce_k;
        sin_cos(iterating, ecc_lon, se_k, ce_k);
        Lanes d = (u_kepler - ayn * ce_k + axn * se_k - ecc_lon) / (1.0 - ce_k * axn - se_k * ayn);
        for (int l = 0; l < k_lanes; ++l) {
            d[l] = std::fabs(d[l]) >= 0.95 ? std::copysign(0.95, d[l]) : d[l];
        }
        ecc_lon = select(iterating, ecc_lon + d, ecc_lon);
        delta_e = select(iterating, d, delta_e);
        se = select(iterating, se_k, se);
        ce = select(iterating, ce_k, ce);
        for (int l = 0; l < k_lanes; ++l) {
            iterating.on[l] = iterating.on[l] & (std::fabs(delta_e[l]) >= 1.0e-12) & (k + 1 <= 10);
        }
    }

    // 18. Short-period preliminaries.
    const Lanes ece = axn * ce + ayn * se;
    const Lanes ese = axn * se - ayn * ce;
    const Lanes el2 = axn * axn + ayn * ayn;
    const Lanes pl = a * (1.0 - el2);
    s.fail(4, [&](int l) { return pl[l] < 0.0; });
    const Lanes rl = a * (1.0 - ece);
    const Lanes rdot_l = sqrt(a) * ese / rl;
    const Lanes rfdot_l = sqrt(pl) / rl;
    const Lanes beta_l = sqrt(1.0 - el2);
    const Lanes w = ese / (1.0 + beta_l);
    const Lanes sinu = a / rl * (se - ayn - axn * w);
    const Lanes cosu = a / rl * (ce - axn + ayn * w);
    const Lanes u = atan2(s.going, sinu, cosu);
    const Lanes sin2u = (cosu + cosu) * sinu;
    const Lanes cos2u = 1.0 - 2.0 * sinu * sinu;
    const Lanes inv_pl = 1.0 / pl;
    const Lanes kappa1 = 0.5 * g.j2 * inv_pl;
    const Lanes kappa2 = kappa1 * inv_pl;

    // 19. Inclination functions of the perturbed inclination (deep space).
    const Lanes ci_sq = ci * ci;
    const Lanes x3thm1 = select(R.deep, 3.0 * ci_sq - 1.0, R.x3thm1);
    const Lanes x1mth2 = select(R.deep, 1.0 - ci_sq, R.x1mth2);
    const Lanes x7thm1 = select(R.deep, 7.0 * ci_sq - 1.0, R.x7thm1);

    // 20. Short-period periodics.
    const Lanes rk = rl * (1.0 - 1.5 * kappa2 * beta_l * x3thm1) + 0.5 * kappa1 * x1mth2 * cos2u;
    const Lanes uk = u - 0.25 * kappa2 * x7thm1 * sin2u;
    const Lanes node_k = node + 1.5 * kappa2 * ci * sin2u;
    const Lanes incl_k = incl + 1.5 * kappa2 * ci * si * cos2u;
    const Lanes rdot_k = rdot_l - n * kappa1 * x1mth2 * sin2u / xke;
    const Lanes rfdot_k = rfdot_l + n * kappa1 * (x1mth2 * cos2u + 1.5 * x3thm1) / xke;

    // 21. Orientation vectors of the orbit plane.
    Lanes sin_uk, cos_uk, sin_nodek, cos_nodek, sin_ik, cos_ik;
    sin_cos(s.going, uk, sin_uk, cos_uk);
    sin_cos(s.going, node_k, sin_nodek, cos_nodek);
    sin_cos(s.going, incl_k, sin_ik, cos_ik);
    const Lanes mx = -sin_nodek * cos_ik;
    const Lanes my = cos_nodek * cos_ik;
    const Lanes px = mx * sin_uk + cos_nodek * cos_uk;
    const Lanes py = my * sin_uk + sin_nodek * cos_uk;
    const Lanes pz = sin_ik * sin_uk;
    const Lanes qx = mx * cos_uk - cos_nodek * sin_uk;
    const Lanes qy = my * cos_uk - sin_nodek * sin_uk;
    const Lanes qz = sin_ik * cos_uk;

    // 22. Position (km) and velocity (km/s).
    const double vkm = (g.radius_earth * xke) / 60.0;
    const Lanes rx = (rk * px) * g.radius_earth;
    const Lanes ry = (rk * py) * g.radius_earth;
    const Lanes rz = (rk * pz) * g.radius_earth;
    const Lanes vx = (rdot_k * px + rfdot_k * qx) * vkm;
    const Lanes vy = (rdot_k * py + rfdot_k * qy) * vkm;
    const Lanes vz = (rdot_k * pz + rfdot_k * qz) * vkm;
    for (int l = 0; l < count; ++l) {
        if (!s.going.on[l]) continue;
        double* r = points[l].r;
        double* v = points[l].v;
        r[0] = rx[l];
        r[1] = ry[l];
        r[2] = rz[l];
        v[0] = vx[l];
        v[1] = vy[l];
        v[2] = vz[l];
    }

    // 23. Decay test.
    s.fail(6, [&](int l) { return rk[l] < 1.0; });

    // The records as the propagations leave them, in their order: the
    // deep-space terms of the perturbed inclination are written once the
    // steps that rewrite them are passed.
    for (int l = 0; l < count; ++l) {
        SatelliteRecord& rec = *R.rec[l];
        const int32_t error = s.error[l];
        rec.t = t[l];
        rec.error = error;
        if (R.deep.on[l] && error != 1 && error != 2 && error != 3) {
            rec.aycof = aycof[l];
            rec.xlcof = xlcof[l];
            if (error != 4) {
                rec.x3thm1 = x3thm1[l];
                rec.x1mth2 = x1mth2[l];
                rec.x7thm1 = x7thm1[l];
            }
        }
        points[l].error = error;
    }
}

bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    SatelliteRecord* const records[1] = {&record};
    LaneRecords R;
    gather_records(R, records, 1);
    PropagationPoint point{t, r, v, 0};
    sgp4_propagate_points(g, R, &point, 1);
    return record.error == 0;
}

bool sgp4_propagate(GravityModel model, SatelliteRecord& record, double t,
                    double r[3], double v[3])
{
    // 1. Constants of the record's gravity model.
    return sgp4_propagate(gravity_model_constants(model), record, t, r, v);
}
