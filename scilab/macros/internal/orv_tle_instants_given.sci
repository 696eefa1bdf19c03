// The instants given, for a message: the one, or the earliest and the
// latest (one of which is the first outside any range of time).
function given = orv_tle_instants_given(day, second)
    t = day + second / 86400;
    [lowest, first] = min(t);
    [highest, last] = max(t);
    given = msprintf("[%s; %s]", string(day(first)), string(second(first)));
    if size(day, "*") > 1 then
        given = msprintf("instants from %s to [%s; %s]", given, string(day(last)), ..
            string(second(last)));
    end
endfunction
