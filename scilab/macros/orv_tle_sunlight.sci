// How much of the Sun satellites see past the Earth, through the host
// library (help orv_tle_sunlight).
function [fraction, illumination] = orv_tle_sunlight(utc, pos)
    fname = "orv_tle_sunlight";
    orv_tle_check_count(fname, argn(2), 2, 2);
    orv_tle_check_linked(fname, "Orv_tools_sunlight");
    [day, second] = orv_tle_check_utc(fname, utc, 1, "utc");
    pos = orv_tle_check_states(fname, pos, 2, "pos");
    n = size(pos, 2);
    [day, second] = orv_tle_instants_for(fname, day, second, n, "pos, #2");
    orv_tle_check_room(fname, [n, n, 3 * n, n, n], 2, "pos", msprintf("3x%d", n));
    [fraction, state, status] = call("Orv_tools_sunlight", n, 1, "i", day, 2, "d", ..
        second, 3, "d", pos, 4, "d", "out", [1, n], 5, "d", [1, n], 6, "i", [1, 1], 7, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_sunlight failed (status %d): a host library built without ERFA.", ..
            fname, status));
    end
    words = ["sunlit", "penumbra", "umbra"];
    fraction = matrix(fraction, 1, n);
    illumination = matrix(words(matrix(state, 1, n) + 1), 1, n);
endfunction
