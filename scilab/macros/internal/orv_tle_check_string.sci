// A single string (a path, a name).
function x = orv_tle_check_string(fname, x, position, name)
    if type(x) <> 10 | size(x, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A single string expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
endfunction
