#include "kozai_to_brouwer.h"

#include "model_constants.h"

#include <cmath>

BrouwerMeanMotion kozai_to_brouwer(double xke, double j2, double xno_kozai,
                                   double ecc, double incl)
{
    BrouwerMeanMotion b;
    b.ecc_sq = ecc * ecc;
    b.beta_sq = 1.0 - b.ecc_sq;
    b.beta = std::sqrt(b.beta_sq);
    b.cos_incl = std::cos(incl);
    b.cos_sq = b.cos_incl * b.cos_incl;

    // Semi-major axis from the Kozai mean motion, then the first-order
    // J2 correction that separates the two mean motions.
    const double a1 = std::pow(xke / xno_kozai, k_two_thirds);
    const double d1 = 0.75 * j2 * (3.0 * b.cos_sq - 1.0) / (b.beta_sq * b.beta);
    const double del1 = d1 / (a1 * a1);
    const double a2 = a1 * (1.0 - del1 * del1 - del1 * (k_one_third + 134.0 * del1 * del1 / 81.0));
    const double del2 = d1 / (a2 * a2);

    b.xno = xno_kozai / (1.0 + del2);
    b.a0 = std::pow(xke / b.xno, k_two_thirds);
    return b;
}
