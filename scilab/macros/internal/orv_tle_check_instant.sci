// One UTC instant, as orv_tle_check_utc, as [day, second].
function instant = orv_tle_check_instant(fname, x, position, name)
    [day, second] = orv_tle_check_utc(fname, x, position, name);
    if size(day, "*") <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): One instant expected, %d given.", ..
            fname, position, name, size(day, "*")));
    end
    instant = [day, second];
endfunction
