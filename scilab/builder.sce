// Builder of the Scilab module of libOrv_tle: exec("path/to/scilab/builder.sce", -1),
// then loader.sce. Compiles the module's functions (macros/, with
// tbx_builder_macros: macros/buildmacros.sce, into build/macros) and, in a
// Scilab with its help browser (the Debian package scilab, with
// scilab-doc), the help pages (help/, into jar/). What it writes (build/,
// jar/, help/en_US's generated files) is ignored by git.
orv_tle_builder_dir = get_absolute_file_path("builder.sce");
tbx_builder_macros(orv_tle_builder_dir);
if or(getscilabmode() == ["NW", "STD"]) then
    tbx_builder_help(orv_tle_builder_dir);
end
clear("orv_tle_builder_dir");
