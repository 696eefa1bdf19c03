// A frame name of the host library's table ("teme", "itrf" or "j2000"), as
// its code ORV_TOOLS_FRAME_*.
function code = orv_tle_check_frame(fname, x, position, name)
    [codes, frames] = orv_tle_code_table(2, %f);
    quoted = """" + frames + """";
    expected = strcat(quoted(1:$-1), ", ") + " or " + quoted($);
    if type(x) <> 10 | size(x, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d (%s): %s expected, %s given.", ..
            fname, position, name, expected, orv_tle_kind(x)));
    end
    if ~or(x == frames) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): %s expected, ""%s"" given.", ..
            fname, position, name, expected, x));
    end
    code = codes(find(x == frames));
endfunction
