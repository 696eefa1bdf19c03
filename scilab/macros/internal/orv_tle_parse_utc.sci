// ISO 8601 date-times (strings) to UTC instants, by the host library's
// Orv_tools_parse_utc_lines; an error names the first that is none.
function [day, second] = orv_tle_parse_utc(fname, text, position, name)
    orv_tle_check_linked(fname, "Orv_tools_parse_utc_lines");
    n = size(text, "*");
    text = matrix(text, 1, n);
    orv_tle_check_room(fname, [sum(length(text)) / 8 + n, n, n], position, name, ..
        msprintf("%d date-times", n));
    broken = grep(text, [ascii(10), ascii(13)]);
    if broken <> [] then
        line = broken(1);
    else
        [day, second, line, status] = call("Orv_tools_parse_utc_lines", ..
            strcat(text, ascii(10)), 1, "c", n, 2, "i", ..
            "out", [1, n], 3, "d", [1, n], 4, "d", [1, 1], 5, "i", [1, 1], 6, "i");
        if status == 0 then
            day = matrix(day, 1, n);
            second = matrix(second, 1, n);
            return
        end
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): An ISO 8601 date-time expected, ""%s"" given.", ..
        fname, position, name, text(line)));
endfunction
