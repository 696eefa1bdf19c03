// [a, b]: UTC instants (the type of orv_tle_utc) one after the other.
function utc = %orv_utc_c_orv_utc(a, b)
    utc = mlist(["orv_utc", "day", "second"], [matrix(a.day, 1, -1), matrix(b.day, 1, -1)], ..
        [matrix(a.second, 1, -1), matrix(b.second, 1, -1)]);
endfunction
