// Degrees in [0, 360) of angles in rad (azimuths), as orv_tle_degrees.
function deg = orv_tle_degrees_0_360(rad)
    deg = orv_tle_angles(1, rad);
endfunction
