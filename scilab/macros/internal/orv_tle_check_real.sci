// A real double matrix.
function x = orv_tle_check_real(fname, x, position, name)
    if type(x) <> 1 | ~isreal(x) then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A real matrix expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
endfunction
