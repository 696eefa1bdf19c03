// UTC instants of ISO 8601 date-times, through the host library
// (help orv_tle_utc).
function utc = orv_tle_utc(text)
    fname = "orv_tle_utc";
    orv_tle_check_count(fname, argn(2), 1, 1);
    if type(text) <> 10 then
        error(msprintf("%s: Wrong type for input argument #1 (text): Strings expected, %s given.", ..
            fname, orv_tle_kind(text)));
    end
    [day, second] = orv_tle_check_utc(fname, text, 1, "text");
    utc = [day; second];
endfunction
