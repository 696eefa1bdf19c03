// PointGeometry in a build without ERFA: TEME states only.
#include "frames/point_geometry.h"

namespace {

// The one reason given by every refusal below.
const char* const k_no_erfa = "built without ERFA";

}  // namespace

bool PointGeometry::available() { return false; }

bool PointGeometry::open(const GeometryRequest& request, std::string& error)
{
    request_ = request;
    // Sun elevation and Doppler need no test of their own, since they yield columns only with an
    // observer, which is refused here.
    if (request.frame != Frame::teme || !request.eop_file.empty() || request.geodetic ||
        request.observer || request.illumination) {
        error = k_no_erfa;
        return false;
    }
    return true;
}

// An orientation file is refused by open(), so no table limits the instants.
bool PointGeometry::covers(const UtcInstant&, std::string&) const { return true; }

bool PointGeometry::convert(const UtcInstant*, std::size_t, double*, double*,
                            const std::int32_t*, double*, GeometryScratch&, std::string&) const
{
    // After a successful open() the frame is TEME and there are no extra columns, so leaving the
    // states untouched is the whole conversion.
    return true;
}

bool PointGeometry::passes(const OrvFunctions&, std::int32_t, std::int32_t, const ElementSet&,
                           double, const UtcInstant&, const UtcInstant&, std::vector<Pass>&,
                           StateLoss&, std::string& error) const
{
    // The output list and loss are left as they were.
    error = k_no_erfa;
    return false;
}

bool PointGeometry::sunlit_passes(const OrvFunctions&, std::int32_t, std::int32_t,
                                  const ElementSet&, double, const UtcInstant&, const UtcInstant&,
                                  double, const std::vector<Pass>&, std::vector<Illumination>&,
                                  std::vector<VisiblePart>&, std::string& error) const
{
    error = k_no_erfa;
    return false;
}
