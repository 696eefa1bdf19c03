#include "frames/illumination.h"

#include <cmath>
#include <limits>


namespace {

// WGS-84: equatorial radius, m, and a / b, the stretch of the z axis.
constexpr double k_a = 6378137.0;
const double k_stretch = 1.0 / (1.0 - 1.0 / 298.257223563);
// The direction to the Sun turns by under this, rad/s, whatever the satellite.
constexpr double k_sun_turn = 1e-6;

constexpr double k_pi = 3.141592653589793238462643;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const double p[3]) { return std::sqrt(dot(p, p)); }

// Area of the overlap of discs of radii a and b at distance c, with
// |a - b| < c < a + b.
double overlap(double a, double b, double c)
{
    const double x = (c * c + a * a - b * b) / (2.0 * c * a);
    const double y = (c * c + b * b - a * a) / (2.0 * c * b);
    const double k = (-c + a + b) * (c + a - b) * (c - a + b) * (c + a + b);
    return a * a * std::acos(std::fmin(1.0, std::fmax(-1.0, x))) +
           b * b * std::acos(std::fmin(1.0, std::fmax(-1.0, y))) -
           0.5 * std::sqrt(std::fmax(0.0, k));
}

}  // namespace

Sunlight sunlight(const double r[3], const double sun[3])
{
    // Stretched so that the ellipsoid is a sphere of radius k_a.
    const double p[3] = {r[0], r[1], r[2] * k_stretch};
    const double s[3] = {sun[0], sun[1], sun[2] * k_stretch};
    const double d[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
    const double distance = norm(p);
    Sunlight light;
    if (!(std::isfinite(distance) && std::isfinite(norm(d)))) {
        light.fraction = std::numeric_limits<double>::quiet_NaN();
        light.state = Illumination::umbra;
        light.margin = light.fraction;
        return light;
    }
    const double sun_radius = std::asin(std::fmin(1.0, k_sun_radius / norm(d)));
    const double earth_radius = distance > k_a ? std::asin(k_a / distance) : k_pi;
    // Angle between the directions to the Earth's centre (-p) and to the Sun.
    const double minus_p[3] = {-p[0], -p[1], -p[2]};
    const double cross[3] = {minus_p[1] * d[2] - minus_p[2] * d[1], minus_p[2] * d[0] - minus_p[0] * d[2],
                             minus_p[0] * d[1] - minus_p[1] * d[0]};
    const double separation = std::atan2(norm(cross), dot(minus_p, d));
    light.margin = separation - earth_radius + sun_radius;
    if (separation >= earth_radius + sun_radius) {
        light.fraction = 1.0;
    } else if (separation <= earth_radius - sun_radius) {
        light.fraction = 0.0;
    } else if (separation <= sun_radius - earth_radius) {
        light.fraction = 1.0 - (earth_radius * earth_radius) / (sun_radius * sun_radius);
    } else {
        light.fraction = 1.0 - overlap(sun_radius, earth_radius, separation) /
                                   (k_pi * sun_radius * sun_radius);
        light.fraction = std::fmin(1.0, std::fmax(0.0, light.fraction));
    }
    light.state = light.fraction >= 1.0   ? Illumination::sunlit
                  : light.fraction <= 0.0 ? Illumination::umbra
                                          : Illumination::penumbra;
    return light;
}

double shadow_margin_rate(double speed, double distance)
{
    // In the stretched space speeds and distances grow by at most k_stretch.
    const double v = speed * k_stretch;
    if (!(distance > k_a)) return std::numeric_limits<double>::infinity();
    // The direction to the Earth's centre turns at most at v / |p|, the
    // Earth's angular radius asin(a / |p|) changes at most at
    // a v / (|p| sqrt(|p|^2 - a^2)); the Sun's direction and size hardly at all.
    return v / distance + k_a * v / (distance * std::sqrt(distance * distance - k_a * k_a)) +
           k_sun_turn;
}

const char* illumination_text(Illumination state)
{
    switch (state) {
    case Illumination::sunlit: return "sunlit";
    case Illumination::penumbra: return "penumbra";
    case Illumination::umbra: return "umbra";
    }
    return "umbra";
}
