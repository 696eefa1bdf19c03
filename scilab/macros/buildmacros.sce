// Compiles the module's functions (run by builder.sce, through
// tbx_builder_macros): orv_tlelib of the functions here, and
// orv_tle_internallib of the helpers in internal/, which each function
// loads itself so that they stay out of the user's names.
orv_tle_macros_dir = get_absolute_file_path("buildmacros.sce");
genlib("orv_tlelib", orv_tle_macros_dir, %f, %t);
genlib("orv_tle_internallib", fullfile(orv_tle_macros_dir, "internal"), %f, %t);
clear("orv_tle_macros_dir", "orv_tlelib", "orv_tle_internallib");
