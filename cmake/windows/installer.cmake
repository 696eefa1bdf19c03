# CPack External generator script (see package.cmake): writes the NSIS
# script of the staged tree from installer.nsi.in, one File line per file to
# install and one Delete line per file to remove, and runs makensis on it.
# The installer is a 64-bit one (Target amd64-unicode): Debian's makensis
# would otherwise write a 32-bit stub, which a 64-bit-only Windows (or Wine)
# cannot run.
if(NOT CPACK_ORV_MAKENSIS)
  message(FATAL_ERROR "makensis not found (Debian: nsis): no installer")
endif()
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)

set(install_commands "")
set(uninstall_commands "")
set(directories "")
set(current_dir "-")
foreach(file IN LISTS files)
  get_filename_component(dir "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT dir STREQUAL current_dir)
    string(APPEND install_commands "  SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
    set(current_dir "${dir}")
    # Every folder up to the top, to remove once empty.
    while(dir AND NOT dir IN_LIST directories)
      list(APPEND directories "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endif()
  string(APPEND install_commands "  File \"${stage}/${file}\"\n")
  string(APPEND uninstall_commands "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
# Deepest folders first.
list(SORT directories)
list(REVERSE directories)
foreach(dir IN LISTS directories)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(APPEND uninstall_commands "  RMDir \"$INSTDIR\\${windows_dir}\"\n")
endforeach()

set(installer "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.exe")
set(script "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.nsi")
configure_file("${CPACK_ORV_INSTALLER_TEMPLATE}" "${script}" @ONLY)
execute_process(COMMAND "${CPACK_ORV_MAKENSIS}" -V2 -NOCD "${script}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "makensis ${script} failed:\n${out}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${installer}")
