# ERFA, the astronomy routines of the host library's frames, Earth
# orientation and time scales (Debian: liberfa-dev): found by its
# pkg-config file's folders (native builds only) or by name. Sets
# ERFA_FOUND and, when found, the global target erfa::erfa, which names the
# library by its file so that every copy of the host library's sources
# (the fuzz targets') links the same one.
if(TARGET erfa::erfa)
  set(ERFA_FOUND TRUE)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(ORV_ERFA QUIET erfa)
  endif()
endif()
find_library(ORV_ERFA_LIBRARY erfa HINTS ${ORV_ERFA_LIBRARY_DIRS})
find_path(ORV_ERFA_INCLUDE_DIR erfa.h HINTS ${ORV_ERFA_INCLUDE_DIRS})
set(ERFA_FOUND FALSE)
if(ORV_ERFA_LIBRARY AND ORV_ERFA_INCLUDE_DIR)
  add_library(erfa::erfa UNKNOWN IMPORTED GLOBAL)
  set_target_properties(erfa::erfa PROPERTIES
    IMPORTED_LOCATION ${ORV_ERFA_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ORV_ERFA_INCLUDE_DIR})
  set(ERFA_FOUND TRUE)
endif()
