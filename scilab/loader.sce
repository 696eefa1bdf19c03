// Loader of the Scilab module of libOrv_tle: exec("path/to/scilab/loader.sce", -1),
// after builder.sce has built it once. Runs etc/orv_tle.start, which says
// where the libraries are looked for; etc/orv_tle.quit undoes it.
exec(fullfile(get_absolute_file_path("loader.sce"), "etc", "orv_tle.start"), -1);
