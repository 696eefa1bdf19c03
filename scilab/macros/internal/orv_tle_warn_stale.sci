// One warning of the element sets that a window uses more than the host
// library's bound from their epoch (Orv_tools_sets_stale_split_epoch):
// `kind` 0 for a window of minutes since each epoch (from(1) to to(1)), 1
// for one of UTC ([day, second] each). The sets are named by catalogue
// number and name when `sets` is a struct of orv_tle_read, else by index.
function orv_tle_warn_stale(fname, sets, elements, split, kind, from, to)
    S = size(elements, 2);
    if S == 0 then
        return
    end
    message_size = 4096;
    [days, stale, limit, status, message] = call("Orv_tools_sets_stale_split_epoch", ..
        S, 1, "i", elements, 2, "d", split, 3, "d", kind, 4, "i", from, 5, "d", to, 6, "d", ..
        message_size, 12, "i", ..
        "out", [1, S], 7, "d", [1, 1], 8, "i", [1, 1], 9, "d", [1, 1], 10, "i", ..
        [1, message_size], 11, "c");
    if status <> 0 then
        error(msprintf("%s: %s", fname, message));
    end
    if stale == 0 then
        return
    end
    old = find(days > limit);
    named = %f;
    if typeof(sets) == "st" then
        named = and(isfield(sets, ["catalog", "name"]));
    end
    labels = [];
    for k = old(1:min(3, size(old, "*")))
        if named & sets.name(k) <> "" then
            labels = [labels, msprintf("%d %s", sets.catalog(k), sets.name(k))];
        elseif named then
            labels = [labels, msprintf("%d", sets.catalog(k))];
        else
            labels = [labels, msprintf("element set %d", k)];
        end
    end
    more = "";
    if size(old, "*") > 3 then
        more = ", ...";
    end
    warning(msprintf("%s: %d of %d element sets used more than %g days from their epoch (up to %.1f days): %s%s; a set loses up to kilometres a day away from its epoch", ..
        fname, size(old, "*"), S, limit, max(days(old)), strcat(labels, ", "), more));
endfunction
