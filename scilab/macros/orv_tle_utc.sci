// UTC instants, the module's type for them: of ISO 8601 date-times, or of
// days since 1950 January 1 and seconds into the day (help orv_tle_utc).
function utc = orv_tle_utc(day, second)
    fname = "orv_tle_utc";
    orv_tle_check_count(fname, argn(2), 1, 2);
    if argn(2) == 1 then
        if type(day) <> 10 then
            error(msprintf("%s: Wrong type for input argument #1 (text): Strings expected, %s given; give days and seconds as orv_tle_utc(day, second).", ..
                fname, orv_tle_kind(day)));
        end
        [d, s] = orv_tle_check_utc(fname, day, 1, "text");
        utc = orv_tle_instants(d, s);
        return
    end
    day = orv_tle_check_vector(fname, day, 1, "day");
    second = orv_tle_check_vector(fname, second, 2, "second");
    // A single day or second goes with every value of the other.
    if size(day, 2) == 1 then
        day = day * ones(second);
    elseif size(second, 2) == 1 then
        second = second * ones(day);
    end
    if size(second, 2) <> size(day, 2) then
        error(msprintf("%s: Wrong size for input argument #2 (second): 1 or %d values expected (as day, #1), %d given.", ..
            fname, size(day, 2), size(second, 2)));
    end
    // NaN is an instant not known (as a pass without its rise); the
    // functions that take instants refuse it, orv_tle_utc_text gives "".
    orv_tle_check_finite(fname, day(~isnan(day)), 1, "day", "days or NaN");
    orv_tle_check_finite(fname, second(~isnan(second)), 2, "second", "seconds or NaN");
    utc = orv_tle_instants(day, second);
endfunction
