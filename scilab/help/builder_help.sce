// Builds the help of the module into ../jar (needs a Scilab with Java:
// the Debian package scilab, not scilab-cli). Run by ../builder.sce.
tbx_builder_help_lang("en_US", get_absolute_file_path("builder_help.sce"));
