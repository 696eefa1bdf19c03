#include "sgp4.h"

#include "../deep/deep_space.h"
#include "kozai_to_brouwer.h"
#include "model_constants.h"

#include <cmath>

void sgp4_init_terms(GravityModel model, OperationMode mode, double epoch,
                     double bstar, double ecc0, double argp0, double incl0,
                     double m0, double xno, double node0, SatelliteRecord& record)
{
    // 1. Clear every derived field; isimp 0, method 'n'.
    record = SatelliteRecord{};
    record.isimp = 0;
    record.method = 'n';

    // 2. Store the mean elements (xno still Kozai) and the operation mode.
    record.bstar = bstar;
    record.ecc0 = ecc0;
    record.argp0 = argp0;
    record.incl0 = incl0;
    record.m0 = m0;
    record.xno = xno;
    record.node0 = node0;
    record.operation_mode = mode;

    // 3. Constants; default drag density parameters for sk = 78 km.
    const GravityConstants g = gravity_model_constants(model);
    const double radius = g.radius_earth;
    double s = 78.0 / radius + 1.0;
    double x = 42.0 / radius;
    double qs4 = x * x * x * x;

    // 4. Brouwer mean motion replaces the Kozai one.
    const BrouwerMeanMotion b = kozai_to_brouwer(g.xke, g.j2, record.xno, ecc0, incl0);
    record.xno = b.xno;
    const double a0 = b.a0;
    const double beta_sq = b.beta_sq;
    const double beta = b.beta;
    const double theta = b.cos_incl;
    const double theta_sq = b.cos_sq;
    const double sigma = std::sin(incl0);
    const double p0 = a0 * beta_sq;
    const double p0_sq = p0 * p0;
    const double rp = a0 * (1.0 - ecc0);
    const double kappa = 1.0 - 5.0 * theta_sq;
    record.x3thm1 = -kappa - theta_sq - theta_sq;

    // 5. Sidereal angle at epoch in the model the operation mode selects.
    record.gst0 = record.operation_mode == 'a' ? legacy_sidereal_time(epoch)
                                               : sidereal_time(epoch + 2433281.5);

    // 6. Status.
    record.error = 0;

    // 7. Guard: with e0^2 > 1 (or a NaN eccentricity) no coefficient is derived.
    if (beta_sq >= 0.0 || record.xno >= 0.0) {
        // 8. Perigee: simplified drag below 220 km, density parameters below 156 km.
        record.isimp = rp < 220.0 / radius + 1.0 ? 1 : 0;
        const double perigee_km = (rp - 1.0) * radius;
        if (perigee_km < 156.0) {
            const double sk = perigee_km >= 98.0 ? perigee_km - 78.0 : 20.0;
            x = (120.0 - sk) / radius;
            qs4 = x * x * x * x;
            s = sk / radius + 1.0;
        }

        // 9. Near-earth coefficients.
        const double xno_b = record.xno;
        const double rho = 1.0 / p0_sq;
        const double xi = 1.0 / (a0 - s);
        record.eta = a0 * ecc0 * xi;
        const double eta = record.eta;
        const double etasq = eta * eta;
        const double eeta = ecc0 * eta;
        const double psisq = std::fabs(1.0 - etasq);
        const double phi = qs4 * std::pow(xi, 4.0);
        const double phi1 = phi / std::pow(psisq, 3.5);
        const double x3thm1 = record.x3thm1;
        const double c2 = phi1 * xno_b
                        * (a0 * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq))
                           + 0.375 * g.j2 * xi / psisq * x3thm1
                                 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
        record.c1 = bstar * c2;
        const double c1 = record.c1;
        const double c3 = ecc0 > 1.0e-4 ? -2.0 * phi * xi * g.j3oj2 * xno_b * sigma / ecc0 : 0.0;
        record.x1mth2 = 1.0 - theta_sq;
        record.c4 = 2.0 * xno_b * phi1 * a0 * beta_sq
                  * (eta * (2.0 + 0.5 * etasq) + ecc0 * (0.5 + 2.0 * etasq)
                     - g.j2 * xi / (a0 * psisq)
                           * (-3.0 * x3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta))
                              + 0.75 * record.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq))
                                    * std::cos(2.0 * argp0)));
        record.c5 = 2.0 * phi1 * a0 * beta_sq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

        // Secular rates of mean anomaly, perigee and node.
        const double theta4 = theta_sq * theta_sq;
        const double t1 = 1.5 * g.j2 * rho * xno_b;
        const double t2 = 0.5 * t1 * g.j2 * rho;
        const double t3 = -0.46875 * g.j4 * rho * rho * xno_b;
        record.xmdot = xno_b + 0.5 * t1 * beta * x3thm1
                     + 0.0625 * t2 * beta * (13.0 - 78.0 * theta_sq + 137.0 * theta4);
        record.omgdot = -0.5 * t1 * kappa
                      + 0.0625 * t2 * (7.0 - 114.0 * theta_sq + 395.0 * theta4)
                      + t3 * (3.0 - 36.0 * theta_sq + 49.0 * theta4);
        const double h1 = -t1 * theta;
        record.xnodot = h1 + (0.5 * t2 * (4.0 - 19.0 * theta_sq)
                                  + 2.0 * t3 * (3.0 - 7.0 * theta_sq)) * theta;

        // Drag and long-period coefficients.
        record.omgcof = bstar * c3 * std::cos(argp0);
        if (ecc0 > 1.0e-4) record.xmcof = -k_two_thirds * phi * bstar / eeta;
        record.xnodcf = 3.5 * beta_sq * h1 * c1;
        record.t2cof = 1.5 * c1;
        const double xlcof_num = -0.25 * g.j3oj2 * sigma * (3.0 + 5.0 * theta);
        record.xlcof = std::fabs(1.0 + theta) > 1.5e-12 ? xlcof_num / (1.0 + theta)
                                                         : xlcof_num / 1.5e-12;
        record.aycof = -0.5 * g.j3oj2 * sigma;
        const double c = 1.0 + eta * std::cos(m0);
        record.delmo = c * c * c;
        record.sinmo = std::sin(m0);
        record.x7thm1 = 7.0 * theta_sq - 1.0;

        // 10. Deep space: period of 225 minutes or more.
        if (k_two_pi / record.xno >= 225.0) {
            record.method = 'd';
            record.isimp = 1;
            LunarSolarTerms terms;
            deep_space_common(epoch, record.ecc0, record.argp0, 0.0, record.incl0,
                              record.node0, record.xno, record, terms);
            deep_space_init(model, record, terms, 0.0);
        }

        // 11. Further drag terms of the full model.
        if (record.isimp != 1) {
            const double c1sq = c1 * c1;
            record.d2 = 4.0 * a0 * xi * c1sq;
            const double tau = record.d2 * xi * c1 / 3.0;
            record.d3 = (17.0 * a0 + s) * tau;
            record.d4 = 0.5 * tau * a0 * xi * (221.0 * a0 + 31.0 * s) * c1;
            record.t3cof = record.d2 + 2.0 * c1sq;
            record.t4cof = 0.25 * (3.0 * record.d3 + c1 * (12.0 * record.d2 + 10.0 * c1sq));
            record.t5cof = 0.2 * (3.0 * record.d4 + 12.0 * c1 * record.d3
                                  + 6.0 * record.d2 * record.d2
                                  + 15.0 * c1sq * (2.0 * record.d2 + c1sq));
        }
    }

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
    sgp4_propagate(model, record, 0.0, r, v);
    return true;
}
