// Every value of x finite and within [low, high]; `what` names them.
function orv_tle_check_range(fname, x, position, name, low, high, what)
    bad = find(~(x >= low & x <= high));
    if bad == [] then
        return
    end
    where = "";
    if size(x, "*") > 1 then
        where = msprintf(" (entry %d)", bad(1));
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): %s in [%s, %s] expected, %s given%s.", ..
        fname, position, name, what, string(low), string(high), string(x(bad(1))), where));
endfunction
