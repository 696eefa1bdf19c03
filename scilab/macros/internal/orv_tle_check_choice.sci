// A code among `allowed` (a row of its values), as orv_tle_check_code.
function x = orv_tle_check_choice(fname, x, position, name, allowed)
    x = orv_tle_check_code(fname, x, position, name);
    if ~or(x == allowed) then
        if size(allowed, "*") == 2 then
            expected = strcat(string(allowed), " or ");
        else
            expected = strcat(string(allowed(1:$-1)), ", ") + " or " + string(allowed($));
        end
        error(msprintf("%s: Wrong value for input argument #%d (%s): %s expected, %s given.", ..
            fname, position, name, expected, string(x)));
    end
endfunction
