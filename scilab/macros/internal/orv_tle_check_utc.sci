// UTC instants, as the library takes them: rows of days since 1950
// January 1 and seconds into the day. Given as the module's type
// (orv_tle_utc) or as ISO 8601 date-times (a row of strings). A matrix of
// numbers is refused: a pair of them could be one instant or two days.
function [day, second] = orv_tle_check_utc(fname, x, position, name)
    if type(x) == 10 then
        if size(x, 1) > 1 then
            error(msprintf("%s: Wrong size for input argument #%d (%s): A row of date-times expected, %dx%d given.", ..
                fname, position, name, size(x, 1), size(x, 2)));
        end
        [day, second] = orv_tle_parse_utc(fname, x, position, name);
        return
    end
    if typeof(x) <> "orv_utc" then
        error(msprintf("%s: Wrong type for input argument #%d (%s): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
    day = matrix(x.day, 1, -1);
    second = matrix(x.second, 1, -1);
    orv_tle_check_finite(fname, [day; second], position, name, "instants");
endfunction
