// One instant for every one of `n` points, or an instant each.
function [day, second] = orv_tle_instants_for(fname, day, second, n, what)
    if size(day, 2) == 1 then
        day = day * ones(1, n);
        second = second * ones(1, n);
    elseif size(day, 2) <> n then
        error(msprintf("%s: Wrong size for input argument #1 (utc): 1 or %d instants expected (as %s), %d given.", ..
            fname, n, what, size(day, 2)));
    end
endfunction
