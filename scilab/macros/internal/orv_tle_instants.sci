// The module's UTC instants (the type orv_utc) of rows of days since 1950
// January 1 and seconds into the day, as the host library takes them. An
// instant with a NaN is one not known (a pass without its rise).
function utc = orv_tle_instants(day, second)
    utc = mlist(["orv_utc", "day", "second"], day, second);
endfunction
