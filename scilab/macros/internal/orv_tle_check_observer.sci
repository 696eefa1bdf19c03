// A place given as [latitude, longitude east, height] (degrees, degrees,
// m), as the library takes it: a column of rad, rad, m.
function place = orv_tle_check_observer(fname, x, position, name)
    x = orv_tle_check_real(fname, x, position, name);
    if size(x, "*") <> 3 | and(size(x) <> 1) then
        error(msprintf("%s: Wrong size for input argument #%d (%s): [latitude, longitude, height] expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    if ~(abs(x(1)) <= 90) | ~and(abs(x(2:3)) < %inf) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): A latitude in [-90, 90] and a finite longitude and height expected, [%s] given.", ..
            fname, position, name, strcat(string(x(:)'), ", ")));
    end
    place = [orv_tle_radians(x(1)); orv_tle_radians(x(2)); x(3)];
endfunction
