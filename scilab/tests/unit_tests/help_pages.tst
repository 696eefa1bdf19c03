// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// Every function of the module has a help page of its own name, with a
// syntax and an example; every example runs. ORV_TLE_SOURCE_DIR names the
// source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("help_pages.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
module_dir = fullfile(source_dir, "scilab");
docbook = ["db", "http://docbook.org/ns/docbook"];

macros = listfiles(fullfile(module_dir, "macros", "orv_tle_*.sci"));
[_, names] = fileparts(macros);
functions = gsort(names, "g", "i");
// The pages of the functions (building the help adds master_help.xml).
pages = listfiles(fullfile(module_dir, "help", "en_US", "orv_tle_*.xml"));
[_, page_names] = fileparts(pages);
assert_checkequal(gsort(page_names, "g", "i"), functions);

for k = 1:size(pages, "*")
    doc = xmlRead(pages(k));
    assert_checkequal(doc.root.name, "refentry");
    assert_checkequal(doc.root.attributes.id, page_names(k));
    refname = xmlXPath(doc, "//db:refnamediv/db:refname", docbook);
    assert_checkequal(refname(1).content, page_names(k));
    assert_checktrue(size(xmlXPath(doc, "//db:refpurpose", docbook), "*") == 1);
    synopsis = xmlXPath(doc, "//db:refsynopsisdiv/db:synopsis", docbook);
    assert_checktrue(strindex(strcat(synopsis(1).content, " "), page_names(k) + "(") <> []);
    examples = xmlXPath(doc, "//db:programlisting[@role=''example'']", docbook);
    assert_checktrue(size(examples, "*") >= 1);
    for e = 1:size(examples, "*")
        code = fullfile(TMPDIR, page_names(k) + "_example.sce");
        mputl(examples(e).content, code);
        exec(code, -1);
    end
    xmlDelete(doc);
end
