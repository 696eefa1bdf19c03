// Loader of the Scilab module of libOrv_tle: exec("path/to/scilab/loader.sce", -1)
//
// Links libOrv_tle and its host library libOrv_tle_tools with link(), then
// defines the functions of macros/, which call the libraries with call(),
// and [core, tools] = orv_tle_libraries(), the paths of the two libraries.
//
// Where the libraries are looked for, first found first used:
//   1. the directory in the variable orv_tle_library_dir, if it is defined
//      before this file is executed;
//   2. the directory in the environment variable ORV_TLE_LIBRARY_DIR;
//   3. the build tree "build" beside this module's folder.
// A directory is either one holding both libraries (an installed library
// directory) or a CMake build tree of the project (libraries in src/ and
// tools/host/).
//
// Executing the file again unlinks the libraries and links them anew.

function [core, tools, tried] = orv_tle_loader_find(module_dir)
    ext = getdynlibext();
    candidates = [];
    if isdef("orv_tle_library_dir") then
        candidates = [candidates; orv_tle_library_dir];
    end
    if getenv("ORV_TLE_LIBRARY_DIR", "") <> "" then
        candidates = [candidates; getenv("ORV_TLE_LIBRARY_DIR")];
    end
    candidates = [candidates; fullfile(module_dir, "..", "build")];
    core = "";
    tools = "";
    tried = [];
    for dir = candidates'
        for layout = [["", ""]; ["src", fullfile("tools", "host")]]'
            for prefix = ["lib", ""]
                c = fullfile(dir, layout(1), prefix + "Orv_tle" + ext);
                t = fullfile(dir, layout(2), prefix + "Orv_tle_tools" + ext);
                tried = [tried; c];
                if isfile(c) & isfile(t) then
                    core = c;
                    tools = t;
                    return
                end
            end
        end
    end
endfunction

function orv_tle_loader_link(library, entries)
    for entry = entries
        [linked, id] = c_link(entry);
        if linked then
            ulink(id);
        end
    end
    link(library, entries, "c");
endfunction

orv_tle_loader_dir = get_absolute_file_path("loader.sce");
[orv_tle_loader_core, orv_tle_loader_tools, orv_tle_loader_tried] = ..
    orv_tle_loader_find(orv_tle_loader_dir);
if orv_tle_loader_core == "" then
    error(msprintf("orv_tle loader: libOrv_tle and libOrv_tle_tools not found; set " + ..
        "orv_tle_library_dir or ORV_TLE_LIBRARY_DIR to their directory. Tried:\n%s", ..
        strcat(orv_tle_loader_tried, ascii(10))));
end
orv_tle_loader_verbose = ilib_verbose();
ilib_verbose(0);
orv_tle_loader_link(orv_tle_loader_core, ..
    ["Orv_tle_getconst", "Orv_tle_sgp4", "Orv_tle_unkozai"]);
orv_tle_loader_link(orv_tle_loader_tools, ..
    ["Orv_tools_read_count", "Orv_tools_read_arrays", "Orv_tools_read_epochs", ..
    "Orv_tools_parse_utc_lines", "Orv_tools_format_utc_lines", "Orv_tools_convert_frame", ..
    "Orv_tools_eop_file_values", "Orv_tools_tai_minus_utc", "Orv_tools_geodetic", ..
    "Orv_tools_geodetic_position", "Orv_tools_look_angles", "Orv_tools_passes_split_epoch", ..
    "Orv_tools_angles", "Orv_tools_sunlight", "Orv_tools_sun_elevation", "Orv_tools_doppler", ..
    "Orv_tools_visible_passes_split_epoch"]);
ilib_verbose(orv_tle_loader_verbose);
// Loading again redefines the functions without a warning.
orv_tle_loader_funcprot = funcprot();
funcprot(0);
getd(fullfile(orv_tle_loader_dir, "macros"));
// The pass search loads libOrv_tle by its path: the one linked here.
deff("[core, tools] = orv_tle_libraries()", ..
    ["core = " + sci2exp(orv_tle_loader_core) + ";"; ..
    "tools = " + sci2exp(orv_tle_loader_tools) + ";"]);
funcprot(orv_tle_loader_funcprot);
// The help pages, once builder.sce has built them, in a Scilab with help.
if or(getscilabmode() == ["NW", "STD"]) & isdir(fullfile(orv_tle_loader_dir, "jar")) then
    add_help_chapter("libOrv_tle", fullfile(orv_tle_loader_dir, "jar"), %f);
end
mprintf("orv_tle: linked %s and %s\n", orv_tle_loader_core, orv_tle_loader_tools);
clear("orv_tle_loader_find", "orv_tle_loader_link", "orv_tle_loader_dir", ..
    "orv_tle_loader_core", "orv_tle_loader_tools", "orv_tle_loader_tried", ..
    "orv_tle_loader_verbose", "orv_tle_loader_funcprot");
