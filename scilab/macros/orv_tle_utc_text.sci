// ISO 8601 date-times of UTC instants, to the millisecond, through the
// host library (help orv_tle_utc_text).
function text = orv_tle_utc_text(utc)
    fname = "orv_tle_utc_text";
    orv_tle_check_count(fname, argn(2), 1, 1);
    orv_tle_check_linked(fname, "Orv_tools_format_utc_lines");
    if typeof(utc) <> "orv_utc" then
        error(msprintf("%s: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) expected, %s given.", ..
            fname, orv_tle_kind(utc)));
    end
    day = matrix(utc.day, 1, -1);
    second = matrix(utc.second, 1, -1);
    n = size(day, 2);
    text = emptystr(1, n);
    // An instant with a NaN (a pass without its rise or set) has no text.
    known = find(~isnan(day) & ~isnan(second));
    m = size(known, "*");
    if m == 0 then
        return
    end
    // ORV_TOOLS_UTC_SIZE bytes a date-time.
    text_size = 25 * m;
    orv_tle_check_room(fname, [m, m, text_size / 8 + 1], 1, "utc", msprintf("%d instants", m));
    [lines, status] = call("Orv_tools_format_utc_lines", ..
        m, 1, "i", day(known), 2, "d", second(known), 3, "d", text_size, 5, "i", ..
        "out", [1, text_size], 4, "c", [1, 1], 6, "i");
    if status <> 0 then
        error(msprintf("%s: Wrong value for input argument #1 (utc): Instants of the years 0 to 9999 expected, %s given.", ..
            fname, orv_tle_instants_given(day(known), second(known))));
    end
    text(known) = matrix(strsplit(lines, ascii(10)), 1, m);
endfunction
