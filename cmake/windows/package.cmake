# Windows distribution of the cross build (cpack in the build tree):
#
#   cpack -G "ZIP;External"     # orv-tle-1.0.0-win64.zip and orv-tle-1.0.0-win64.exe
#
# The ZIP holds the installed tree; the External generator stages the same
# tree and hands it to installer.cmake, which writes an NSIS script from
# installer.nsi.in and runs Debian's makensis on it. Files are stripped
# (CPACK_STRIP_FILES, with the cross toolchain's strip); no symbols are kept.
# Included by the top-level CMakeLists.txt in Windows builds, before CPack.

# What the ZIP and the installer add to the installed tree: the manual page
# as plain text, the README, this notice and the copyright files of the two
# libraries linked into libOrv_tle_tools.dll and orv-tle.exe.
set(ORV_TLE_WINDOWS_DOCDIR share/doc/orv-tle)
find_program(ORV_GROFF groff)
if(ORV_GROFF)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/orv-tle.txt
    COMMAND ${ORV_GROFF} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/tools/orv-tle.1
            > ${PROJECT_BINARY_DIR}/orv-tle.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/orv-tle.1 VERBATIM)
  add_custom_target(orv_tle_manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/orv-tle.txt)
  install(FILES ${PROJECT_BINARY_DIR}/orv-tle.txt DESTINATION ${ORV_TLE_WINDOWS_DOCDIR})
else()
  message(STATUS "groff not found: the Windows packages carry the manual page as roff only")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/notice.txt
  DESTINATION ${ORV_TLE_WINDOWS_DOCDIR})
if(ORV_WINDOWS_DEPENDENCIES)
  install(DIRECTORY ${ORV_WINDOWS_DEPENDENCIES}/share/licenses/
    DESTINATION ${ORV_TLE_WINDOWS_DOCDIR}/licenses)
endif()

# The Scilab module is installed by the top-level CMakeLists.txt, its
# etc/ naming bin\ for a Windows Scilab to load the installed DLLs
# (docs/installing.md).

set(CPACK_PACKAGE_INSTALL_DIRECTORY orv-tle)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/notice.txt)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/installer.cmake)
find_program(ORV_MAKENSIS makensis)
set(CPACK_ORV_MAKENSIS ${ORV_MAKENSIS})
set(CPACK_ORV_INSTALLER_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in)
if(NOT CPACK_GENERATOR)
  set(CPACK_GENERATOR ZIP External)
endif()
