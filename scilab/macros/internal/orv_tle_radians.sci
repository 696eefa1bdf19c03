// Radians of angles in degrees, as orv_tle_degrees converts the other way.
function rad = orv_tle_radians(deg)
    rad = orv_tle_angles(3, deg);
endfunction
