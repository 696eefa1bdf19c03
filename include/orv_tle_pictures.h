/*
 * orv_tle_pictures.h - what the host library's pictures are drawn from, for
 * hosts that draw their own (the Python package's matplotlib plots). Part
 * of the host library libOrv_tle_tools (see orv_tle_tools.h); the command
 * orv-tle draws the same pictures as SVG (--format svg).
 *
 * The shores come from the GSHHG shorelines of Debian's gmt-gshhg-low,
 * read when the host library was built (lines between land and sea,
 * simplified for maps of the whole Earth). A build that found no such file
 * or no netCDF library holds none.
 */
#ifndef ORV_TLE_PICTURES_H
#define ORV_TLE_PICTURES_H

#include <stdint.h>

#include "orv_tle_tools.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Orv_tools_coastline_points: the shores as one list of points, the lines
 * separated by a NaN in both arrays.
 *
 * Given:
 *   capacity   slots at lon and lat
 * Returned:
 *   lon        longitudes east, degrees in [-180, 180]; no line crosses
 *              the 180 deg meridian
 *   lat        latitudes, degrees
 * Result:
 *   the slots the whole list takes (0 in a build without shores); the
 *   first min(result, capacity) are written. lon and lat may be NULL with
 *   capacity 0, to learn the size.
 */
ORV_TOOLS_API int64_t Orv_tools_coastline_points(double *lon, double *lat, int64_t capacity);

/*
 * Orv_tools_coastline_source: what the shores were made from (for example
 * "GSHHG 2.3.7 shorelines, simplified to 0.15 deg"), "" in a build
 * without them. A static string.
 */
ORV_TOOLS_API const char *Orv_tools_coastline_source(void);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_PICTURES_H */
