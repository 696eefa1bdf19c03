// utc(k): the instants of UTC instants (the type of orv_tle_utc) at the
// indices k, as a row.
function part = %orv_utc_e(k, utc)
    part = mlist(["orv_utc", "day", "second"], matrix(utc.day(k), 1, -1), ..
        matrix(utc.second(k), 1, -1));
endfunction
