// Display of UTC instants (the type of orv_tle_utc): their date-times.
function %orv_utc_p(utc)
    n = size(utc.day, "*");
    if n == 0 then
        mprintf("  no UTC instants (orv_utc)\n");
        return
    end
    text = orv_tle_utc_text(utc);
    text(text == "") = "(not known)";
    mprintf("  %d UTC instant(s) (orv_utc):\n", n);
    mprintf("  %s\n", text');
endfunction
