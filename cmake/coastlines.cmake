# The shores of the host library's maps (tools/host/coastlines.cpp), made at
# build time by coastline_extract from the binned GSHHG shorelines of
# Debian's gmt-gshhg-low, a netCDF file (read with libnetcdf-dev). Without
# the file or netCDF, or in a cross build (which cannot run the program),
# the host library holds no shores and its maps say so.
set(ORV_GSHHG_FILE /usr/share/gmt-gshhg/binned_GSHHS_l.nc CACHE FILEPATH
  "binned GSHHG shorelines the maps' coastlines are made from")
# Degrees a simplified shore may stray from GSHHG's: under a pixel of a
# 4 px-per-degree map, and few enough points for a small SVG.
set(ORV_COASTLINE_TOLERANCE 0.15)
set(orv_coastline_data ${CMAKE_CURRENT_BINARY_DIR}/coastline_data.inc)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(ORV_NETCDF QUIET netcdf)
  endif()
  find_library(ORV_NETCDF_LIBRARY netcdf HINTS ${ORV_NETCDF_LIBRARY_DIRS})
  find_path(ORV_NETCDF_INCLUDE_DIR netcdf.h HINTS ${ORV_NETCDF_INCLUDE_DIRS})
endif()
if(NOT CMAKE_CROSSCOMPILING AND ORV_NETCDF_LIBRARY AND ORV_NETCDF_INCLUDE_DIR
   AND EXISTS "${ORV_GSHHG_FILE}")
  add_executable(coastline_extract ${CMAKE_CURRENT_SOURCE_DIR}/coastline_extract.cpp)
  target_include_directories(coastline_extract PRIVATE ${ORV_NETCDF_INCLUDE_DIR})
  target_link_libraries(coastline_extract PRIVATE ${ORV_NETCDF_LIBRARY})
  target_compile_options(coastline_extract PRIVATE -Wall -Wextra)
  add_custom_command(OUTPUT ${orv_coastline_data}
    COMMAND coastline_extract ${ORV_GSHHG_FILE} ${orv_coastline_data} ${ORV_COASTLINE_TOLERANCE}
    DEPENDS coastline_extract ${ORV_GSHHG_FILE} VERBATIM)
else()
  message(STATUS "No GSHHG file (gmt-gshhg-low) or netCDF (libnetcdf-dev): the maps have no coastlines")
  file(CONFIGURE OUTPUT ${orv_coastline_data} CONTENT
"// No coastline data was found at build time.
constexpr const char k_coastline_source[] = \"\";
constexpr std::size_t k_coastline_line_count = 0;
constexpr std::int32_t k_coastline_lengths[] = {0};
constexpr std::int16_t k_coastline_points[] = {0, 0};
")
endif()
# An object library of its own, linked into the host library, so that the
# copies of the host library's sources (the fuzz build's, the Windows
# static one) take the shores whole through its link libraries.
add_library(Orv_tle_coastlines OBJECT coastlines.cpp coastlines_api.cpp ${orv_coastline_data})
target_include_directories(Orv_tle_coastlines PRIVATE ${CMAKE_CURRENT_BINARY_DIR}
  ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(Orv_tle_coastlines PRIVATE ORV_TOOLS_BUILDING)
target_compile_options(Orv_tle_coastlines PRIVATE -Wall -Wextra)
set_target_properties(Orv_tle_coastlines PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(Orv_tle_tools PRIVATE Orv_tle_coastlines)
