# pugixml, the XML parser of the host library (Debian: libpugixml-dev): its
# CMake package, else its pkg-config file (native builds only: in a cross
# build pkg-config would answer with the build machine's library). Sets
# pugixml_FOUND and, when found, the target pugixml::pugixml.
if(TARGET pugixml::pugixml)
  set(pugixml_FOUND TRUE)
  return()
endif()
find_package(pugixml QUIET)
if(NOT pugixml_FOUND AND NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(ORV_PUGIXML QUIET IMPORTED_TARGET GLOBAL pugixml)
  endif()
  if(ORV_PUGIXML_FOUND)
    add_library(pugixml::pugixml ALIAS PkgConfig::ORV_PUGIXML)
    set(pugixml_FOUND TRUE)
  endif()
endif()
