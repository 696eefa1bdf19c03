// Builds the English help pages of the module (run by ../builder_help.sce).
tbx_build_help("libOrv_tle", get_absolute_file_path("build_help.sce"));
