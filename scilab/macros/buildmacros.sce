// Compiles the module's functions (run by builder.sce, through
// tbx_builder_macros) into the library orv_tlelib in ../build/macros, or
// in the folder orv_tle_macros_target names when it is defined (the
// loader's copy of a module not built). Each function is compiled with
// the helpers of internal/ after it in its file, where Scilab keeps them
// private to it: they stay out of the user's names.
function orv_tle_build_macros(source, target)
    if isdir(target) then
        rmdir(target, "s");
    end
    mkdir(target);
    helpers = [];
    for file = gsort(listfiles(fullfile(source, "internal", "*.sci")), "g", "i")'
        helpers = [helpers; ""; mgetl(file)];
    end
    for file = listfiles(fullfile(source, "*.sci"))'
        [folder, name] = fileparts(file);
        mputl([mgetl(file); helpers], fullfile(target, name + ".sci"));
    end
    genlib("orv_tlelib", target, %t, %f);
endfunction
if ~isdef("orv_tle_macros_target") then
    orv_tle_macros_target = fullfile(get_absolute_file_path("buildmacros.sce"), "..", "build", "macros");
end
orv_tle_build_macros(get_absolute_file_path("buildmacros.sce"), orv_tle_macros_target);
mprintf("orv_tle: the functions compiled into %s\n", fullpath(orv_tle_macros_target));
clear("orv_tle_build_macros", "orv_tle_macros_target");
