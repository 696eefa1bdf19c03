/*
 * Finds the Brouwer mean motion in closed form, without iterating: a first axis estimate gives a
 * J2 correction, and the corrected axis gives a second one, which is divided out of the Kozai
 * value. The scalar overload runs the same lane code and reads lane 0.
 */
#include "kozai_to_brouwer.h"

#include "model_constants.h"

BrouwerLanes kozai_to_brouwer(const LaneMask& active, double xke, double j2,
                              const Lanes& xno_kozai, const Lanes& ecc, const Lanes& cos_incl)
{
    BrouwerLanes b;
    b.ecc_sq = ecc * ecc;
    b.beta_sq = 1.0 - b.ecc_sq;
    b.beta = sqrt(b.beta_sq);
    b.cos_incl = cos_incl;
    b.cos_sq = b.cos_incl * b.cos_incl;

    // Semi-major axis from the Kozai mean motion, then the first-order
    // J2 correction that separates the two mean motions.
    const Lanes a1 = pow(active, xke / xno_kozai, k_two_thirds);
    // Holds no axis term, so del1 and del2 can share it; a circular equatorial orbit with j2 =
    // 0.001082616 gives 0.001623924.
    const Lanes d1 = 0.75 * j2 * (3.0 * b.cos_sq - 1.0) / (b.beta_sq * b.beta);
    const Lanes del1 = d1 / (a1 * a1);
    const Lanes a2 = a1 * (1.0 - del1 * del1 - del1 * (k_one_third + 134.0 * del1 * del1 / 81.0));
    const Lanes del2 = d1 / (a2 * a2);

    b.xno = xno_kozai / (1.0 + del2);
    // Taken from the corrected motion, so a0 matches xno; a2 serves del2 only.
    b.a0 = pow(active, xke / b.xno, k_two_thirds);
    return b;
}

BrouwerMeanMotion kozai_to_brouwer(double xke, double j2, double xno_kozai,
                                   double ecc, double incl)
{
    const LaneMask one = first_lanes(1);
    const BrouwerLanes b = kozai_to_brouwer(one, xke, j2, broadcast(xno_kozai), broadcast(ecc),
                                            cos(one, broadcast(incl)));
    return {b.ecc_sq[0], b.beta_sq[0], b.beta[0], b.cos_incl[0], b.cos_sq[0], b.xno[0], b.a0[0]};
}
