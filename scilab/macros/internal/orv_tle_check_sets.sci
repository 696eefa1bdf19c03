// The element sets of orv_tle_passes and orv_tle_propagate: the columns
// of their elements (8xn) and of their epochs split into day and fraction
// (2xn), from a struct as orv_tle_read gives, or from a real matrix of a
// column per set.
function [elements, split] = orv_tle_check_sets(fname, sets)
    names = ["epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion", "bstar"];
    if typeof(sets) == "st" then
        if size(sets, "*") <> 1 | ~and(isfield(sets, names)) then
            missing = names(~isfield(sets, names));
            if missing == [] then
                given = msprintf("%dx%d struct", size(sets, 1), size(sets, 2));
            else
                given = "a struct without " + strcat(missing, ", ");
            end
            error(msprintf("%s: Wrong value for input argument #1 (sets): A struct with fields %s expected, %s given.", ..
                fname, strcat(names, ", "), given));
        end
        n = size(sets.epoch, "*");
        elements = zeros(8, n);
        for f = 1:8
            value = sets(names(f));
            if type(value) <> 1 | ~isreal(value) | size(value, "*") <> n then
                error(msprintf("%s: Wrong value for input argument #1 (sets): Field %s of %d reals expected, %s given.", ..
                    fname, names(f), n, orv_tle_kind(value)));
            end
            elements(f, :) = matrix(value, 1, n);
        end
        if and(isfield(sets, ["epoch_day", "epoch_fraction"])) then
            for field = ["epoch_day", "epoch_fraction"]
                value = sets(field);
                if type(value) <> 1 | ~isreal(value) | size(value, "*") <> n then
                    error(msprintf("%s: Wrong value for input argument #1 (sets): Fields epoch_day and epoch_fraction of %d reals expected, %s %s given.", ..
                        fname, n, field, orv_tle_kind(value)));
                end
            end
            split = [matrix(sets.epoch_day, 1, n); matrix(sets.epoch_fraction, 1, n)];
            return
        end
    elseif type(sets) == 1 & sets == [] then
        elements = [];
        split = [];
        return
    elseif type(sets) == 1 & isreal(sets) & (size(sets, 1) == 8 | and(size(sets) == [1, 8])) then
        elements = matrix(sets, 8, -1);
    else
        error(msprintf("%s: Wrong type for input argument #1 (sets): A struct as orv_tle_read gives or an 8xn real matrix expected, %s given.", ..
            fname, orv_tle_kind(sets)));
    end
    // Without the epochs as read, the split of each epoch.
    split = [floor(elements(1, :)); elements(1, :) - floor(elements(1, :))];
endfunction
