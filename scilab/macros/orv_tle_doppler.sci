// The Doppler shift of a transmitter on a satellite, through the host
// library (help orv_tle_doppler).
function hz = orv_tle_doppler(range_rate, frequency)
    fname = "orv_tle_doppler";
    orv_tle_check_count(fname, argn(2), 1, 2);
    orv_tle_check_linked(fname, "Orv_tools_doppler");
    rate = orv_tle_check_real(fname, range_rate, 1, "range_rate");
    f = 1;
    if argn(2) == 2 then
        f = orv_tle_check_real(fname, frequency, 2, "frequency");
        if size(f, "*") <> 1 | ~(f > 0) | isinf(f) then
            error(msprintf("%s: Wrong value for input argument #2 (frequency): A frequency in Hz above 0 expected, %s given.", ..
                fname, strcat(string(f), " ")));
        end
    end
    n = size(rate, "*");
    if n == 0 then
        hz = rate;
        return
    end
    orv_tle_check_room(fname, [n, n], 1, "range_rate", msprintf("%dx%d", size(rate, 1), size(rate, 2)));
    [hz, status] = call("Orv_tools_doppler", n, 1, "i", f, 2, "d", rate, 3, "d", ..
        "out", size(rate), 4, "d", [1, 1], 5, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_doppler refused %d range rates (status %d).", fname, n, status));
    end
    hz = matrix(hz, size(rate));
endfunction
