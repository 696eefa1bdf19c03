// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// loader.sce: where it finds the libraries, linking again, and the error
// of a function whose library is not linked. ORV_TLE_LIBRARY_DIR names the
// build tree, ORV_TLE_SOURCE_DIR the source tree.

// The error of calling a helper of the module from here.
function message = orv_tle_error_of_helper()
    message = "";
    try
        orv_tle_check_real("f", 1, 1, "x");
    catch
        message = lasterror();
    end
endfunction

function message = error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction

build_dir = getenv("ORV_TLE_LIBRARY_DIR", "");
source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if build_dir == "" | source_dir == "" then
    error("loader.tst: set ORV_TLE_LIBRARY_DIR to the build tree and ORV_TLE_SOURCE_DIR to the source tree");
end
loader = fullfile(source_dir, "scilab", "loader.sce");
ext = getdynlibext();
core = fullfile(build_dir, "src", "libOrv_tle" + ext);
tools = fullfile(build_dir, "host", "libOrv_tle_tools" + ext);
[radius, mu] = orv_tle_getconst(84);

// A directory holding both libraries, as an installation has them, named
// by the variable: it comes before the environment variable.
installed = fullfile(TMPDIR, "lib");
mkdir(installed);
copyfile(core, installed);
copyfile(tools, installed);
orv_tle_library_dir = installed;
log = fullfile(TMPDIR, "loader.log");
diary(log);
exec(loader, -1);
diary(log, "close");
printed = mgetl(log);
assert_checktrue(grep(printed, "orv_tle: linked " + fullfile(installed, "libOrv_tle" + ext)) <> []);
[r, m] = orv_tle_getconst(84);
assert_checkequal([r, m], [radius, mu]);
// The paths it linked, which the pass search loads libOrv_tle by.
[linked_core, linked_tools] = orv_tle_libraries();
assert_checkequal([linked_core, linked_tools], ..
    [fullfile(installed, "libOrv_tle" + ext), fullfile(installed, "libOrv_tle_tools" + ext)]);
clear orv_tle_library_dir;

// Linked again from the build tree: the functions keep working.
exec(loader, -1);
assert_checkequal(size(orv_tle_read(fullfile(source_dir, "examples", "catalogue.tle")).epoch), [1, 4]);
assert_checkequal(orv_tle_libraries(), core);

// The functions are a library; the helpers they share are not among the
// user's names (each is compiled, private, into every function's file).
assert_checkequal(typeof(orv_tlelib), "library");
helpers = listfiles(fullfile(source_dir, "scilab", "macros", "internal", "*.sci"));
[folder, helpers] = fileparts(helpers);
assert_checktrue(size(helpers, "*") > 20);
for name = helpers'
    assert_checkfalse(isdef(name));
end
assert_checkequal(orv_tle_error_of_helper(), "Undefined variable: orv_tle_check_real");

// Nothing found: the error says what to set and every path tried. A copy
// of the module has no build tree beside it.
copy = fullfile(TMPDIR, "module");
mkdir(copy);
copyfile(fullfile(source_dir, "scilab"), copy);
setenv("ORV_TLE_LIBRARY_DIR", "");
orv_tle_library_dir = fullfile(TMPDIR, "nowhere");
message = error_of("exec(fullfile(copy, ""loader.sce""), -1)");
assert_checktrue(strindex(message, "orv_tle loader: libOrv_tle and libOrv_tle_tools not found; set orv_tle_library_dir or ORV_TLE_LIBRARY_DIR to their directory. Tried:") == 1);
assert_checktrue(strindex(message, fullfile(TMPDIR, "nowhere", "libOrv_tle" + ext)) <> []);
assert_checktrue(strindex(message, fullfile(copy, "..", "build", "src", "libOrv_tle" + ext)) <> []);
// An installed module names its library directory in etc/orv_tle_library_dir,
// relative to the module.
mputl(fullfile("..", "..", "nowhere_installed"), fullfile(copy, "etc", "orv_tle_library_dir"));
message = error_of("exec(fullfile(copy, ""loader.sce""), -1)");
assert_checktrue(strindex(message, fullfile(copy, "..", "..", "nowhere_installed", "libOrv_tle" + ext)) <> []);
clear orv_tle_library_dir;
setenv("ORV_TLE_LIBRARY_DIR", build_dir);
// Scilab's tbx_make builds it as builder.sce does.
rmdir(fullfile(copy, "build"), "s");
tbx_make(copy);
assert_checktrue(isfile(fullfile(copy, "build", "macros", "lib")));

// A module not built (a checkout, an installed folder not writable) has
// its functions compiled in a copy, and says so; the module is untouched.
rmdir(fullfile(copy, "build"), "s");
deletefile(fullfile(copy, "etc", "orv_tle_library_dir"));
diary(log);
exec(fullfile(copy, "loader.sce"), -1);
diary(log, "close");
printed = mgetl(log);
assert_checktrue(grep(printed, msprintf("orv_tle: %s is not built (exec its builder.sce to build it in place)", ..
    copy)) <> []);
assert_checkfalse(isdir(fullfile(copy, "build")));
assert_checkequal(string(orv_tlelib)(1), fullfile(TMPDIR, "orv_tle_macros"));
assert_checkequal(orv_tle_getconst(84), radius);
assert_checkequal(orv_tle_utc_text(orv_tle_utc(28113, 0)), "2026-12-21T00:00:00.000Z");
exec(loader, -1);

// Quit undoes the start: the libraries unlinked, the functions gone; the
// loader brings them back.
exec(fullfile(source_dir, "scilab", "etc", "orv_tle.quit"), -1);
assert_checkfalse(c_link("Orv_tle_sgp4") | c_link("Orv_tools_read_count"));
assert_checkfalse(isdef("orv_tlelib") | isdef("orv_tle_libraries") | isdef("orv_tle_sgp4"));
exec(loader, -1);
assert_checkequal(orv_tle_getconst(84), radius);

// A function whose library is unlinked says so.
[linked, id] = c_link("Orv_tle_sgp4");
ulink(id);
assert_checkequal(error_of("orv_tle_getconst(72)"), ..
    "orv_tle_getconst: Orv_tle_getconst is not linked; exec the module''s loader.sce first.");
[linked, id] = c_link("Orv_tools_read_count");
ulink(id);
assert_checkequal(error_of("orv_tle_read(""x"")"), ..
    "orv_tle_read: Orv_tools_read_count is not linked; exec the module''s loader.sce first.");
