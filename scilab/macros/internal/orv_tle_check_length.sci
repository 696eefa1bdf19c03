// Row x has `n` columns, for the reason given (the argument it must match).
function orv_tle_check_length(fname, x, position, name, n, reason)
    if size(x, 2) <> n then
        error(msprintf("%s: Wrong size for input argument #%d (%s): 1x%d expected (%s), 1x%d given.", ..
            fname, position, name, n, reason, size(x, 2)));
    end
endfunction
