# nlohmann-json, the JSON parser of the host library: its CMake package
# (Debian: nlohmann-json3-dev), which sets nlohmann_json_FOUND and the
# target nlohmann_json::nlohmann_json.
#
# In a cross build the target's root holds no copy of it. The library is
# headers alone and compiles with the cross compiler as it is, so the build
# machine's copy serves: a folder of the build tree holds a link to its
# nlohmann/ folder and nothing else, so that the cross build sees these
# headers and none of the build machine's other headers.
if(TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_FOUND TRUE)
  return()
endif()
find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND AND CMAKE_CROSSCOMPILING)
  find_path(ORV_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp
    PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(orv_nlohmann_json_major "")
  if(ORV_NLOHMANN_JSON_INCLUDE)
    file(GLOB_RECURSE orv_nlohmann_json_version_files
      ${ORV_NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp
      ${ORV_NLOHMANN_JSON_INCLUDE}/nlohmann/detail/abi_macros.hpp)
    foreach(file IN LISTS orv_nlohmann_json_version_files)
      file(STRINGS ${file} orv_major_line REGEX "^#define NLOHMANN_JSON_VERSION_MAJOR +[0-9]+")
      if(orv_major_line MATCHES "NLOHMANN_JSON_VERSION_MAJOR +([0-9]+)")
        set(orv_nlohmann_json_major ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  if(orv_nlohmann_json_major STREQUAL "3")
    set(orv_nlohmann_json_dir ${PROJECT_BINARY_DIR}/nlohmann_json_include)
    file(MAKE_DIRECTORY ${orv_nlohmann_json_dir})
    file(CREATE_LINK ${ORV_NLOHMANN_JSON_INCLUDE}/nlohmann ${orv_nlohmann_json_dir}/nlohmann SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES ${orv_nlohmann_json_dir})
    set(nlohmann_json_FOUND TRUE)
    message(STATUS "nlohmann_json 3: the build machine's headers of ${ORV_NLOHMANN_JSON_INCLUDE}/nlohmann")
  endif()
endif()
