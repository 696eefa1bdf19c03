// Angles between the library's radians and the degrees orv-tle prints, by
// the host library's own conversions (Orv_tools_angles), so that both give
// the same bits: degrees, degrees in [0, 360) (azimuths) and in
// (-180, 180] (longitudes) for the angles the library gives, and radians.
// A matrix of any size in, one of the same size out.
function deg = orv_tle_degrees(rad)
    deg = orv_tle_angles(0, rad);
endfunction
