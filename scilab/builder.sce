// Builds the help of the module (scilab/jar), which loader.sce then adds
// to Scilab's help browser: exec("path/to/scilab/builder.sce", -1).
// The functions themselves need no build. Building help pages needs a
// Scilab with Java (the Debian package scilab); scilab-cli cannot.
exec(fullfile(get_absolute_file_path("builder.sce"), "help", "builder_help.sce"), -1);
