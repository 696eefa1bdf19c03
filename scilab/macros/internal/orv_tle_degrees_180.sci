// Degrees in (-180, 180] of angles in rad (longitudes), as orv_tle_degrees.
function deg = orv_tle_degrees_180(rad)
    deg = orv_tle_angles(2, rad);
endfunction
