// Every value of x finite; `what` names them.
function orv_tle_check_finite(fname, x, position, name, what)
    bad = find(~(abs(x) < %inf));
    if bad == [] then
        return
    end
    where = "";
    if size(x, "*") > 1 then
        where = msprintf(" (entry %d)", bad(1));
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): Finite %s expected, %s given%s.", ..
        fname, position, name, what, string(x(bad(1))), where));
endfunction
